#pragma once
// The manager of workspace definitions.

#include <cstdint>

#include "engine/common/QyString.h"
#include "engine/core/QyElementProgress.h"
#include "engine/core/QyManagerBase.h"
#include "engine/core/QyNodePtr.h"

class QyDefWorkspaceNode;

/// Keeps the workspace definitions and reads workspace files (".Qvw"). One
/// static object, made by the engine's bootstrap; it is the manager of its
/// own class and of `QyDefWorkspaceNode`. The prototype its class
/// registration makes is no manager (it is taken off the manager list).
///
/// A workspace file has the form of a project file (see `QyProjectManager`);
/// its elements are typically projects, each loaded from the file of its
/// name and collected in the new workspace definition. From `Init` on the
/// manager carries the identity of `QyDefWorkspaceNode`, so files name it
/// "QMWD", not "QWSM".
///
/// Threads: the element count and the count of elements built may be read
/// from the loading screen's thread; everything else is the main thread's.
class QyWorkspaceManager : public QyManagerBase {
 public:
  /// The first workspace manager made (the static object) becomes the one
  /// `Find` answers.
  QyWorkspaceManager();
  ~QyWorkspaceManager() override;

  /// The static workspace manager, or null.
  static QyWorkspaceManager* Find() { return ms_pInstance; }

  QY_DECLARE_MANAGER_CLASS(QyWorkspaceManager);

  /// Names the manager "QyWorkspaceManager", takes the class identity of
  /// `QyDefWorkspaceNode` (so project files name this manager "QMWD") and
  /// lists the `QyDefWorkspaceNode` class; the class's editor icon is
  /// "Icons/QWSM.bmp". 1.
  int Init() override;
  /// The manager's node-creation slot is the loader: `LoadFile` (name); the
  /// identity is not used.
  QyNodeBase* CreateNode(const char* name, const QyClassId* identity) override;

  /// Reads the workspace file `name` (opened as a text file through the file
  /// manager) into a new workspace definition, kept in the manager's
  /// definition list and named `name`, building every top-level element;
  /// returns it, or null when the file cannot be opened or read, when a load
  /// of that name is already under way, or when loads nest too deeply
  /// (`QyLoadNesting`).
  QyDefWorkspaceNode* LoadFile(const char* name);
  /// `LoadFile` through a copy of the name.
  QyDefWorkspaceNode* Load(const char* name);

  /// The workspace whose file is being read (null outside a load).
  QyDefWorkspaceNode* GetCurrentWorkspace() const;
  /// The workspace definition being built (null outside a load).
  QyDefWorkspaceNode* GetWorkspaceBeingBuilt() const { return GetCurrentWorkspace(); }
  /// How far the file being read has got (counts readable from any thread).
  const QyElementProgress& GetProgress() const { return m_Progress; }

 private:
  static QyWorkspaceManager* ms_pInstance;

  QyNodePtr m_ptrCurrentWorkspace;
  QyElementProgress m_Progress;
};
