#pragma once
// One running instance of a GUI script.

#include <cstdint>

#include "gui/GYFuncWrapper.h"
#include "gui/GuiArray.h"

namespace Gui {

/// The statements of one start of a script (owned), the next one to run and
/// the time left asleep. Main thread only.
class GYScript {
 public:
  GYScript() = default;
  ~GYScript();
  GYScript(const GYScript&) = delete;
  GYScript& operator=(const GYScript&) = delete;

  /// Appends a statement (owned).
  GYFuncWrapper* AddStatement(const GYFunction* function);
  std::uint32_t GetStatementCount() const { return m_statements.GetCount(); }

  /// Sleeps dt off, then runs statements until one makes the script sleep
  /// or none is left; whether the script is finished.
  bool Run(float dt);

  /// Ends the script: no further statement runs, not even in a run that is
  /// going on now.
  void Stop() {
    m_next = m_statements.GetCount();
    m_sleepTime = 0.0f;
  }

  void SetSleepTime(float seconds) { m_sleepTime = seconds; }
  float GetSleepTime() const { return m_sleepTime; }
  std::uint32_t GetNextStatement() const { return m_next; }

 private:
  GuiArray<GYFuncWrapper*> m_statements;
  float m_sleepTime = 0.0f;
  std::uint32_t m_next = 0;
};

}  // namespace Gui
