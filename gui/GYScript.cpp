/*
 * Owns a script's statements and runs them in order from m_next until one sets a sleep time or
 * none is left, so a paused script goes on where it stopped.
 */
#include "gui/GYScript.h"

namespace Gui {

GYScript::~GYScript() {
  for (std::uint32_t i = 0; i < m_statements.GetCount(); ++i) delete m_statements[i];
}

GYFuncWrapper* GYScript::AddStatement(const GYFunction* function) {
  auto* statement = new GYFuncWrapper(function);
  m_statements.Append(statement);
  return statement;
}

bool GYScript::Run(float dt) {
  if (m_sleepTime > 0.0f) {
    m_sleepTime -= dt;
    // Clamped to exactly zero, because the loop and the result both compare the time with 0.
    if (m_sleepTime < 0.0f) m_sleepTime = 0.0f;
  }
  while (m_sleepTime == 0.0f && m_next < m_statements.GetCount()) {
    GYFuncWrapper& statement = *m_statements[m_next];
    GYCallBlock& call = statement.GetCall();
    call.script = this;
    statement.GetFunction()->callback(call);
    call.script = nullptr;
    // After a Stop inside the callback this takes m_next past the count, so the end is tested by
    // order, not equality.
    ++m_next;
  }
  return m_next >= m_statements.GetCount() && m_sleepTime == 0.0f;
}

}  // namespace Gui
