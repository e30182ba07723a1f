#pragma once
// The interface of a scene-script command.

#include <cstdint>

/// A command of the scene scripts, found by name in the script manager's
/// command table. The engine has no interpreter for the scripts: the table is
/// registered and never consulted, so these operations are never called by
/// the engine itself. Main thread only.
class QyScriptCommandBase {
 public:
  QyScriptCommandBase() = default;
  virtual ~QyScriptCommandBase() = default;
  QyScriptCommandBase(const QyScriptCommandBase&) = delete;
  QyScriptCommandBase& operator=(const QyScriptCommandBase&) = delete;

  /// Runs the command; non-zero when it has completed.
  virtual int Execute() = 0;
  /// Prepares the command before a script runs.
  virtual void Begin() = 0;
  /// Ends the command after a script ran.
  virtual void End() = 0;
  /// Takes the command's arguments from its script text.
  virtual void Parse() = 0;
  /// Forgets what a run left.
  virtual void Reset() = 0;
  /// Writes what the command holds for a saved state.
  virtual void Save() = 0;
  /// Reads what `Save` wrote.
  virtual void Load() = 0;
};
