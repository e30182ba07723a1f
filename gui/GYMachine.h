#pragma once
// Runs GUI scripts frame by frame.

#include <cstdint>

#include "gui/GYFuncWrapper.h"
#include "gui/GYFunctionGroup.h"
#include "gui/GuiArray.h"

namespace Gui {

class GYScript;

/// The functions scripts may call ("sleep" on its own, the rest in named
/// groups) and the scripts running now, in the order they started. A start
/// runs the script at once up to its first pause; starts nested more than
/// `kMaxNestedStarts` deep (a script starting itself, or a ring of scripts,
/// before any pause) are refused with one log line, and so is every further
/// start until the outermost start returns. Main thread only.
class GYMachine {
 public:
  static constexpr std::uint32_t kMaxNestedStarts = 16;
  /// Every pause lasts this long, whatever "sleep" is given.
  static constexpr float kSleepSeconds = 5.0f;

  GYMachine();
  virtual ~GYMachine();
  GYMachine(const GYMachine&) = delete;
  GYMachine& operator=(const GYMachine&) = delete;

  /// Appends a group of `count` functions of `table` (not owned).
  void AddFunctionGroup(const GYFunction* table, std::uint32_t count, const char* name);
  /// The first group of that name (`count` characters), or null.
  const GYFunctionGroup* FindGroup(const char* name, std::uint32_t count) const;
  /// The first function of that name among those outside the groups.
  const GYFunction* FindFunction(const char* name, std::uint32_t count) const;

  /// Parses the text and starts it when it has no error; the error count.
  std::uint32_t Execute(const char* text);
  /// Runs a new script once with no time passed; a finished script is
  /// deleted, any other joins the running scripts.
  void AddScript(GYScript* script);
  /// Advances every running script; finished ones are deleted.
  void Update(float dt);
  /// Deletes every running script; one whose statement stopped them all
  /// (inside an update) runs no further statement.
  void StopAll();
  std::uint32_t GetRunningCount() const { return m_running.GetCount(); }

 private:
  GuiArray<const GYFunction*> m_functions;
  GuiArray<GYFunctionGroup*> m_groups;
  GuiArray<GYScript*> m_running;
  // Scripts stopped while an update runs them, deleted when it ends.
  GuiArray<GYScript*> m_stopped;
  std::uint32_t m_startDepth = 0;
  bool m_bRefusing = false;
  std::uint32_t m_updateDepth = 0;
};

}  // namespace Gui
