#pragma once
// The manager of project definitions.

#include <cstdint>

#include "engine/common/QyString.h"
#include "engine/core/QyElementProgress.h"
#include "engine/core/QyManagerBase.h"
#include "engine/core/QyNodePtr.h"

class QyDefProjectNode;

/// Keeps the project definitions and reads project files (".Qvp"). One
/// static object, made by the engine's bootstrap; it is the manager of its
/// own class and of `QyDefProjectNode`. The prototype its class
/// registration makes is no manager (it is taken off the manager list).
///
/// A project file is a tree of tags (see `QyXmlReader`): each top-level
/// element describes one node and is built by `QyBuildDefinitionTree`; the
/// nodes are recorded in a new project definition. Loads run on the main
/// thread and may nest (a project naming a workspace naming a project...);
/// each restores the state of the load it interrupted.
///
/// Threads: the element count and the count of elements built may be read
/// from the loading screen's thread; everything else is the main thread's.
class QyProjectManager : public QyManagerBase {
 public:
  /// The first project manager made (the static object) becomes the one
  /// `Find` answers.
  QyProjectManager();
  ~QyProjectManager() override;

  /// The static project manager, or null.
  static QyProjectManager* Find() { return ms_pInstance; }

  QY_DECLARE_MANAGER_CLASS(QyProjectManager);

  /// Names the manager "QyProjectManager", takes its own class identity (so
  /// project files name this manager "QPRM") and lists the
  /// `QyDefProjectNode` class, whose editor icon is "Icons/QyProjectNode.bmp";
  /// 1.
  int Init() override;
  /// The manager's node-creation slot is the loader: `LoadFile` (name); the
  /// identity is not used.
  QyNodeBase* CreateNode(const char* name, const QyClassId* identity) override;

  /// Reads the project file `name` (opened as a text file through the file
  /// manager, packs first) into a new project definition, kept in the
  /// manager's definition list and named `name`; returns it, or null when
  /// the file cannot be opened or read, when a load of that name is already
  /// under way, or when loads nest too deeply (`QyLoadNesting`). Elements
  /// that describe projects ("QMPD") are not built in a project.
  QyDefProjectNode* LoadFile(const char* name);
  /// `LoadFile` through a copy of the name.
  QyDefProjectNode* LoadByName(const char* name);
  /// A new project definition in the definition list, named "ProjectDef%d"
  /// with the manager's definition counter, which then advances.
  QyDefProjectNode* CreateProject();

  /// The project whose file is being read (null outside a load).
  QyDefProjectNode* GetCurrentProject() const;
  /// The project definition being built (null outside a load).
  QyDefProjectNode* GetProjectBeingBuilt() const { return GetCurrentProject(); }
  /// How far the file being read has got (counts readable from any thread).
  const QyElementProgress& GetProgress() const { return m_Progress; }

 private:
  static QyProjectManager* ms_pInstance;

  QyNodePtr m_ptrCurrentProject;
  QyElementProgress m_Progress;
};
