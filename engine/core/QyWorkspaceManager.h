#pragma once
// The manager of workspace definitions.

#include "engine/core/QyManagerBase.h"

class QyDefWorkspaceNode;

/// Keeps the workspace definitions and reads workspace files (".Qvw"). One
/// static object, made by the engine's bootstrap; it is the manager of its
/// own class and of `QyDefWorkspaceNode`. The prototype its class
/// registration makes is no manager (it is taken off the manager list).
///
/// So far it carries its class registration, its class list and its place in
/// the manager order; reading workspace files comes with the workspace and
/// project loaders. Main thread only.
class QyWorkspaceManager : public QyManagerBase {
 public:
  /// The first workspace manager made (the static object) becomes the one
  /// `Find` answers.
  QyWorkspaceManager();
  ~QyWorkspaceManager() override;

  /// The static workspace manager, or null.
  static QyWorkspaceManager* Find() { return ms_pInstance; }

  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QWSM", instance size 208, parent
  /// `QyManagerBase`, manager the static workspace manager) with a new
  /// prototype.
  static void RegisterClass();

  /// Names the manager "QyWorkspaceManager", takes the class identity of
  /// `QyDefWorkspaceNode` (so project files name this manager "QMWD") and
  /// lists the `QyDefWorkspaceNode` class; 1.
  int Init() override;

  /// Reads the workspace file of that name; null when it cannot be read.
  /// Workspace files cannot be read yet: always null.
  QyDefWorkspaceNode* Load(const char* name);

 private:
  static QyWorkspaceManager* ms_pInstance;
};
