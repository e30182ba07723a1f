#pragma once
// The manager of project definitions.

#include "engine/core/QyManagerBase.h"

class QyDefProjectNode;

/// Keeps the project definitions and reads project files (".Qvp"). One
/// static object, made by the engine's bootstrap; it is the manager of its
/// own class and of `QyDefProjectNode`. The prototype its class
/// registration makes is no manager (it is taken off the manager list).
///
/// So far it carries its class registration, its class list and its place in
/// the manager order; reading project files comes with the workspace and
/// project loaders. Main thread only.
class QyProjectManager : public QyManagerBase {
 public:
  /// The first project manager made (the static object) becomes the one
  /// `Find` answers.
  QyProjectManager();
  ~QyProjectManager() override;

  /// The static project manager, or null.
  static QyProjectManager* Find() { return ms_pInstance; }

  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QPRM", instance size 184, parent
  /// `QyManagerBase`, manager the static project manager) with a new
  /// prototype.
  static void RegisterClass();

  /// Names the manager "QyProjectManager", takes its own class identity (so
  /// project files name this manager "QPRM") and lists the
  /// `QyDefProjectNode` class; 1.
  int Init() override;

  /// Reads the project file of that name; null when it cannot be read.
  /// Project files cannot be read yet: always null.
  QyDefProjectNode* LoadByName(const char* name);

 private:
  static QyProjectManager* ms_pInstance;
};
