/*
 * Builds a small process table for tests, in which a process id is simply an index into one list
 * of entries. Each entry owns its name, its process and, unless it is left empty, a logic object
 * constructed with that process. Lookups by id, name or graphic object all read this list, and
 * script calls on the objects finish within the call. The compulsory processes are the first
 * entries, so a test must add them before the game processes.
 */
#include "tests/support/FakeLogic.h"

#include "xq/util/XQFatalError.h"
#include "xq/util/XQStringFunctions.h"

namespace {
// Both fake object classes end a script call here, so no call is left pending on the process when
// CallScriptFunction returns.
int CompleteCall(XQProcess* process) {
  process->PopFunctionParameters();
  process->SetPendingFunction(-1, 0, false);
  return 1;
}
}  // namespace

int FakeLogicObject::CallScriptFunction() {
  return CompleteCall(GetOwnerProcess());
}

int FakePlainLogicObject::CallScriptFunction() {
  return CompleteCall(GetOwnerProcess());
}

std::int32_t FakeLogicCore::FindLogicObjectIdByName(const char* name) {
  // Case is ignored and the lowest id wins. An entry without a logic object can match too, because
  // the name belongs to the entry.
  for (std::size_t id = 0; id < m_entries.size(); ++id) {
    if (XQStringsEqualNoCase(m_entries[id]->name.c_str(), name)) return static_cast<std::int32_t>(id);
  }
  return -1;
}

FakeLogicObject::FakeLogicObject(XQProcess* process, const char* name, std::int32_t type,
                                 XQObject* graphicObject)
    : XQLogicForChaptersForSetsObject(process, name), m_graphicObject(graphicObject) {
  m_type = type;
}

XQObject* FakeLogicObject::GetGraphicsObject() {
  // clang-format off
  XQ_ASSERT(ContainsType( XQ_LFCFS_TYPE_BIT_WITH_POSITION ));
  // clang-format on
  return m_graphicObject;
}

FakeLogicCore::Entry& FakeLogicCore::AddEntry() {
  // Each entry has its own allocation, so the process address and name pointer handed to its logic
  // object stay valid when the list grows.
  auto entry = std::make_unique<Entry>();
  entry->name = "process" + std::to_string(m_entries.size());
  entry->process.Assign(static_cast<std::int32_t>(m_entries.size()));
  m_entries.push_back(std::move(entry));
  return *m_entries.back();
}

FakeLogicObject& FakeLogicCore::AddProcess(std::int32_t type, XQObject* graphicObject) {
  Entry& entry = AddEntry();
  auto object = std::make_unique<FakeLogicObject>(&entry.process, entry.name.c_str(), type, graphicObject);
  FakeLogicObject& result = *object;
  entry.object = std::move(object);
  return result;
}

XQLogicObject& FakeLogicCore::AddPlainProcess() {
  Entry& entry = AddEntry();
  entry.object = std::make_unique<FakePlainLogicObject>(&entry.process, entry.name.c_str());
  return *entry.object;
}

void FakeLogicCore::AddEmptyProcess() {
  AddEntry();
}

XQLogicObject* FakeLogicCore::GetLogicObjectById(std::uint32_t id) {
  // Recorded before the range check, so ids out of range are kept as well.
  m_idsAsked.push_back(id);
  XQ_ASSERT(id < m_entries.size());
  return id < m_entries.size() ? m_entries[id]->object.get() : nullptr;
}

std::int32_t FakeLogicCore::FindLogicObjectIdOfGraphicObject(const XQObject* graphicObject) {
  for (std::size_t id = m_numCompulsory; id < m_entries.size(); ++id) {
    // The cast gives null for empty entries and for plain objects, so both are passed over.
    auto* object = dynamic_cast<FakeLogicObject*>(m_entries[id]->object.get());
    if (object && object->ContainsType(0x10004) && object->GetGraphicsObject() == graphicObject) {
      return static_cast<std::int32_t>(id);
    }
  }
  return -1;
}

void FakeLogicCore::GetGameObjectIdRange(std::int32_t& first, std::int32_t& last) const {
  first = static_cast<std::int32_t>(m_numCompulsory);
  // The range is inclusive: 1 compulsory process among 3 entries gives 1 to 2. With compulsory
  // processes only, last is first - 1 and the range is empty.
  last = static_cast<std::int32_t>(m_entries.size()) - 1;
}

const XQCameraAnimationData& FakeLogicCore::AddCameraAnimation(const char* name) {
  m_cameraAnimations.push_back(std::make_unique<CameraAnimation>(CameraAnimation{name, {}}));
  return m_cameraAnimations.back()->record;
}

const XQCameraAnimationData* FakeLogicCore::FindCameraAnimationByName(const char* name) {
  XQLogicForChaptersForSetsCore::FindCameraAnimationByName(name);
  for (const auto& animation : m_cameraAnimations) {
    if (name && animation->name == name) return &animation->record;
  }
  return nullptr;
}

const char* FakeLogicCore::GetCameraAnimationName(const XQCameraAnimationData* animData) {
  XQLogicForChaptersForSetsCore::GetCameraAnimationName(animData);
  for (const auto& animation : m_cameraAnimations) {
    // Matches by address, so a copy of a record is not recognised.
    if (&animation->record == animData) return animation->name.c_str();
  }
  return nullptr;
}

FakeLogic::FakeLogic(std::uint32_t numCompulsory) : m_core(this, numCompulsory) {
  m_ptrCore = &m_core;
  Init();
}
