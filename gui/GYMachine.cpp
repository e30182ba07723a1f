/*
 * Keeps the functions that script text is resolved against and drives the scripts that were
 * started. Text goes from Execute to the parser, which looks names up here and hands a script
 * without errors back to AddScript; that runs it at once and keeps it only if it pauses. Update
 * then advances the kept scripts by the time passed. The machine owns its scripts and deletes them
 * when they finish, are refused or are stopped, but a stop during an update puts the deletion off
 * until that update ends.
 */
#include "gui/GYMachine.h"

#include "gui/GYScript.h"
#include "gui/GYScriptParser.h"
#include "gui/Log.h"

namespace Gui {

namespace {

// Only sets the timer; the loop in GYScript::Run sees it once the callback has returned and
// leaves.
std::int32_t Sleep(GYCallBlock& call) {
  if (call.script) call.script->SetSleepTime(GYMachine::kSleepSeconds);
  return 0;
}

const GYFunction kSleep = {"sleep", &Sleep};

}  // namespace

GYMachine::GYMachine() {
  m_functions.Append(&kSleep);
}

GYMachine::~GYMachine() {
  StopAll();
  for (std::uint32_t i = 0; i < m_stopped.GetCount(); ++i) delete m_stopped[i];
  for (std::uint32_t i = 0; i < m_groups.GetCount(); ++i) delete m_groups[i];
}

void GYMachine::AddFunctionGroup(const GYFunction* table, std::uint32_t count, const char* name) {
  m_groups.Append(new GYFunctionGroup(table, count, name));
}

const GYFunctionGroup* GYMachine::FindGroup(const char* name, std::uint32_t count) const {
  GString<char> key;
  key.Assign(name, static_cast<std::int32_t>(count));
  for (std::uint32_t i = 0; i < m_groups.GetCount(); ++i) {
    if (m_groups[i]->GetName().Equals(key)) return m_groups[i];
  }
  return nullptr;
}

const GYFunction* GYMachine::FindFunction(const char* name, std::uint32_t count) const {
  for (std::uint32_t i = 0; i < m_functions.GetCount(); ++i) {
    // A temporary group of one function reuses the name comparison of GYFunctionGroup::Find. The
    // result points at the registered function, not into the temporary, so it stays valid after
    // the loop.
    const GYFunctionGroup own(m_functions[i], 1, "");
    if (const GYFunction* function = own.Find(name, count)) return function;
  }
  return nullptr;
}

std::uint32_t GYMachine::Execute(const char* text) {
  return GuiYar::GYScriptParser::Get().Parse(text, *this);
}

void GYMachine::AddScript(GYScript* script) {
  if (!script) return;
  // With a limit of 16, sixteen starts can be inside one another and the seventeenth is deleted
  // without running.
  if (m_startDepth >= kMaxNestedStarts || m_bRefusing) {
    // Once a chain of starts runs away, every further start inside the same
    // outermost one is refused too: a script starting itself twice would
    // otherwise still make 2^16 starts.
    if (!m_bRefusing) Log("GuiYar::GYMachine - script start nested deeper than %u refused", kMaxNestedStarts);
    m_bRefusing = true;
    delete script;
    return;
  }
  // Raised before Run, because a statement may start another script and come back into AddScript.
  ++m_startDepth;
  const bool finished = script->Run(0.0f);
  if (--m_startDepth == 0) m_bRefusing = false;
  if (finished) {
    delete script;
  } else {
    m_running.Append(script);
  }
}

void GYMachine::Update(float dt) {
  ++m_updateDepth;
  // Scripts started meanwhile wait for the next update.
  std::uint32_t count = m_running.GetCount();
  for (std::uint32_t i = 0; i < count && i < m_running.GetCount();) {
    GYScript* script = m_running[i];
    const bool finished = script->Run(dt);
    // A StopAll inside Run has emptied the list, so the script now belongs to m_stopped and must
    // be neither deleted nor removed here.
    if (i >= m_running.GetCount() || m_running[i] != script) break;  // stopped meanwhile
    if (finished) {
      delete script;
      m_running.RemoveAt(i);
      --count;
    } else {
      ++i;
    }
  }
  // Only the outermost update deletes, as a stopped script may still be in the middle of its Run
  // further up the stack.
  if (--m_updateDepth == 0) {
    for (std::uint32_t i = 0; i < m_stopped.GetCount(); ++i) delete m_stopped[i];
    m_stopped.Clear();
  }
}

void GYMachine::StopAll() {
  for (std::uint32_t i = 0; i < m_running.GetCount(); ++i) {
    if (m_updateDepth > 0) {
      // It may be running now: it ends after the statement that stopped it.
      m_running[i]->Stop();
      m_stopped.Append(m_running[i]);
    } else {
      delete m_running[i];
    }
  }
  m_running.Clear();
}

}  // namespace Gui
