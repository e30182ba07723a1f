/*
 * Supplies a small logic module whose processes can run scripts while their native calls are
 * logged. AddProcess keeps the entry index, process id and name index equal, and the lookups by id
 * and by name rest on that. A test sets results on a logic object beforehand and reads calls from
 * it afterwards.
 */
#include "tests/support/ScriptFixture.h"

#include "xq/logic/XQEventGenerator.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/storage/XQStreamMemory.h"
#include "xq/util/XQNamedDataStore.h"
#include "xq/util/XQStringFunctions.h"

int RecordingLogicObject::CallScriptFunction() {
  XQProcess* process = GetOwnerProcess();
  Call call{process->GetPendingFunction(), {}};
  const XQExprCell* args = process->GetFunctionParameters();
  // The arguments are copied now, since a finished call pops them below.
  for (std::int32_t i = 0; i < process->GetNumParams(); ++i) call.args.push_back(args[i].i);
  calls.push_back(call);
  const std::size_t n = calls.size() - 1;
  const int result = n < results.size() ? results[n] : 1;
  // A result of 1 completes the call. Any other leaves the parameters and the pending function in
  // place, so a repeated call is recorded again and takes the next result.
  if (result == 1) {
    process->PopFunctionParameters();
    process->SetPendingFunction(-1, 0, false);
  }
  return result;
}

XQRunListEntry& ScriptCore::AddProcess(const char* name) {
  auto entry = std::make_unique<XQRunListEntry>();
  // Held by pointer so that the c_str given to the logic object stays valid when the vector grows.
  names.push_back(std::make_unique<std::string>(name));
  // The size before the push is the index this entry will get.
  entry->process.Assign(static_cast<std::int32_t>(entries.size()));
  entry->process.SetLob(new RecordingLogicObject(&entry->process, names.back()->c_str()));
  entries.push_back(std::move(entry));
  GetEventGenerator()->SetNumLogicObjects(static_cast<std::uint32_t>(entries.size()));
  return *entries.back();
}

RecordingLogicObject& ScriptCore::Lob(std::size_t id) {
  return *static_cast<RecordingLogicObject*>(entries[id]->process.GetLob());
}

XQLogicObject* ScriptCore::GetLogicObjectById(std::uint32_t id) {
  return id < entries.size() ? entries[id]->process.GetLob() : nullptr;
}

std::int32_t ScriptCore::FindLogicObjectIdByName(const char* name) {
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (XQStringsEqualNoCase(names[i]->c_str(), name)) return static_cast<std::int32_t>(i);
  }
  return -1;
}

void ScriptCore::GetGameObjectIdRange(std::int32_t& first, std::int32_t& last) const {
  first = 0;
  // The last id is inclusive; with no entries it is -1, an empty range.
  last = static_cast<std::int32_t>(entries.size()) - 1;
}

ScriptLogic::ScriptLogic() : m_core(std::make_unique<ScriptCore>(this)) {
  m_ptrCore = m_core.get();
  Init();
}

ScriptLogic::~ScriptLogic() {
  // Cleared first, so the base destructor finds null and not a destroyed core.
  m_ptrCore = nullptr;
  m_core.reset();
}

void ScriptLogic::AddScope(const char* name, const std::string& text, bool save) {
  auto store = std::make_unique<XQNamedDataStore>();
  XQStreamMemory stream(text.data(), static_cast<std::uint32_t>(text.size()));
  store->TextRead(stream);
  XQStateVariables* vars = m_core->GetStateVariables();
  vars->OpenScope(name, save ? name : nullptr);
  // The scope is open at this point, and release gives up ownership of the store.
  vars->AddDataStore(store.release());
  vars->CloseScope();
}
