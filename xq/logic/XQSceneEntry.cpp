/*
 * Runs one scene in a slot by handing stored code to the bound process, and keeps track of the
 * objects the scene has booked. A slot counts as running exactly while its process has code, so
 * scenes start and stop by code being given and taken away. Bookings are collected with state 0;
 * TryBegin then claims them together through each object's "scene_status", and DoBookings and
 * ReleaseObjectFromScene move single objects afterwards. Finish hands claimed objects back, while
 * Reset drops them silently. Save and Load carry the slot through a saved game, with pointers
 * replaced by indices, process ids and string-table ids.
 */
#include "xq/logic/XQSceneEntry.h"

#include <cstring>

#include "xq/logic/XQLogicCore.h"
#include "xq/logic/XQLogicForChaptersObject.h"
#include "xq/logic/XQLogicForChaptersObjectSceneManager.h"
#include "xq/logic/XQLogicImageBytes.h"
#include "xq/logic/XQLogicObject.h"
#include "xq/logic/XQProcess.h"
#include "xq/logic/XQSceneManager.h"
#include "xq/logic/XQScriptTranslation.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQSaveGameChunkHeader.h"
#include "xq/util/XQSaveGameChunkWriter.h"
#include "xq/util/XQStringFunctions.h"

XQLogicCore* XQSceneEntry::ms_ptrLogicCore = nullptr;

namespace {

// Offsets in an entry's saved record.
constexpr std::size_t kEntryOffSceneIndex = 0;
constexpr std::size_t kEntryOffProcessId = 4;
constexpr std::size_t kEntryOffBookings = 8;
// Three 4-byte fields: name id at 0, booking value at 4, state at 8.
constexpr std::size_t kBookingSize = 12;
// Eight bookings of 12 bytes starting at 8 end at 8 + 96 = 104.
constexpr std::size_t kEntryOffNumBookings = 104;
constexpr std::size_t kEntryOffActive = 112;
constexpr std::size_t kEntryOffHadCode = 116;
// A change to the booking maximum or size would shift the fields behind the bookings, so the build
// stops here instead of writing a different record.
static_assert(kEntryOffBookings + XQ_MAX_SCENE_BOOKINGS * kBookingSize == kEntryOffNumBookings);
static_assert(kEntryOffHadCode + 4 == XQSceneEntry::kRecordSize);

XQLogicCore* Core() {
  return XQSceneManager::GetLogicCore();
}

}  // namespace

// The empty text lets error messages print the name with %s even when the entry has no header.
const char* XQSceneEntry::SceneName() const {
  return m_ptrSceneHeader && m_ptrSceneHeader->sceneName ? m_ptrSceneHeader->sceneName : "";
}

// The one place where this class writes "scene_status". It leaves the booking's own state alone,
// so callers that keep the booking must set that to the same value.
void XQSceneEntry::SetSceneStatus(const char* objectName, std::int32_t status) const {
  Core()->GetStateVariables()->SetValue(objectName, "scene_status", XQ_NDT_INTEGER, &status,
                                        XQNDS_NOT_AN_ARRAY, nullptr, true);
}

// The process binding stays, so the slot can take another scene. Neither the process nor
// "scene_status" is touched; callers deal with those first.
void XQSceneEntry::Clear() {
  m_ptrSceneHeader = nullptr;
  for (Booking& booking : m_bookings) booking = Booking{};
  m_numBookings = 0;
  m_isActive = 0;
}

void XQSceneEntry::Start(const XQStoredSceneHeader* header) {
  XQ_ASSERT(m_ptrSceneProcessLob);
  if (!m_ptrSceneProcessLob || !header) return;
  // Must come before the header is stored, because Clear sets the header to null as well.
  Clear();
  // Only the pointer is kept, so the stored scenes must stay in place while the entry refers to
  // them.
  m_ptrSceneHeader = header;
  XQProcess* process = m_ptrSceneProcessLob->GetOwnerProcess();
  process->ClearCode();
  process->SetCode(header->code, static_cast<std::int32_t>(header->codeLength), header->translation);
  process->SetStatus(RS_RUNNING);
  // The same logic object serves one scene after another; call states left by the last scene must
  // not reach the new one.
  std::memset(m_ptrSceneProcessLob->m_reentrantCallState, 0,
              sizeof m_ptrSceneProcessLob->m_reentrantCallState);
  std::memset(m_ptrSceneProcessLob->m_interruptibleCallState, 0,
              sizeof m_ptrSceneProcessLob->m_interruptibleCallState);
}

void XQSceneEntry::Stop() {
  if (m_ptrSceneProcessLob) {
    // The code goes before Finish writes "scene_status", so a watcher reacting to that change
    // already finds this scene not running.
    XQProcess* process = m_ptrSceneProcessLob->GetOwnerProcess();
    process->ClearCode();
    process->SetCode(nullptr, 0);
    process->SetStatus(RS_RUNNABLE);
  }
  Finish();
}

// Also serves scenes whose process lost its code without Stop; XQSceneManager::Update calls it for
// those. Clear comes last because the loop still needs the names and states.
void XQSceneEntry::Finish() {
  for (std::uint32_t i = 0; i < m_numBookings && i < XQ_MAX_SCENE_BOOKINGS; ++i) {
    // State 0 means this scene never claimed the object or has released it completely. Another
    // scene may hold it by now, so its status must not be overwritten.
    if (m_bookings[i].state != 0) SetSceneStatus(m_bookings[i].objectName, 0);
  }
  Clear();
}

// Used when the stored scenes, the bindings or the manager itself go away.
void XQSceneEntry::Reset() {
  if (m_ptrSceneProcessLob) {
    XQProcess* process = m_ptrSceneProcessLob->GetOwnerProcess();
    process->ClearCode();
    process->SetCode(nullptr, 0);
    process->SetStatus(RS_RUNNABLE);
  }
  Clear();
}

// The active flag plays no part here: between the process losing its code and the next
// XQSceneManager::Update, an entry is active but not running.
bool XQSceneEntry::IsRunning() const {
  return m_ptrSceneProcessLob && m_ptrSceneProcessLob->GetOwnerProcess()->HasCode();
}

bool XQSceneEntry::MatchesName(const char* name) const {
  // An ended scene can still have its header set; without this test its name would keep the scene
  // from being started again.
  if (!IsRunning()) return false;
  const bool hasName = m_ptrSceneHeader && m_ptrSceneHeader->sceneName;
  if (!hasName) {
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "m_ptrSceneHeader->sceneName");
    return false;
  }
  return name && XQStringsEqualNoCase(m_ptrSceneHeader->sceneName, name);
}

// Only notes the booking. "scene_status" is not changed until TryBegin, so several scenes may book
// the same object and the first to begin gets it.
void XQSceneEntry::AddBooking(const char* objectName, std::int32_t bookingValue) {
  XQ_ASSERT(objectName);
  if (!objectName) return;
  XQLogicObject* ptrLOB = Core()->GetLogicObjectByName(objectName);
  if (!ptrLOB) {
    XQFatalError(__FILE__, __LINE__,
                 "XQSceneEntry::AddBooking() : object '%s' does not exist booking for Scene '%s'", objectName,
                 SceneName());
    return;
  }
  if (ptrLOB->GetOwnerProcess()->GetStatus() != RS_RUNNING) {
    XQFatalError(
        __FILE__, __LINE__,
        "XQSceneEntry::AddBooking() : object '%s' not running booking for Scene '%s' - might not be in "
        "current run-list",
        objectName, SceneName());
    return;
  }
  // Names must be unique within a scene: ReleaseObjectFromScene refuses a name it finds twice.
  for (std::uint32_t i = 0; i < m_numBookings; ++i) {
    if (XQStringsEqualNoCase(m_bookings[i].objectName, objectName)) {
      XQFatalError(
          __FILE__, __LINE__,
          "XQSceneEntry::AddBooking() : attempt made to add object '%s' to Scene '%s' more than once",
          objectName, SceneName());
      return;
    }
  }
  // Valid indices are 0 to 7, so a count of 8 has to be refused before the increment below.
  if (m_numBookings >= XQ_MAX_SCENE_BOOKINGS) {
    XQFatalError(
        __FILE__, __LINE__,
        "XQSceneEntry::AddBooking() cannot book '%s' for Scene '%s' because already have maximum of %d",
        objectName, SceneName(), static_cast<int>(XQ_MAX_SCENE_BOOKINGS));
    return;
  }
  // The caller's text may be a mutable string or the command buffer: the
  // booking keeps a pooled copy.
  Booking& booking = m_bookings[m_numBookings++];
  booking.objectName = Core()->PoolString(objectName);
  booking.bookingValue = bookingValue;
  booking.state = 0;
}

// Works in two passes so that a scene claims all its objects or none: the first pass only reads,
// the second writes. After a false result the call can be repeated later. A scene without bookings
// begins at once.
bool XQSceneEntry::TryBegin() {
  XQStateVariables* vars = Core()->GetStateVariables();
  for (std::uint32_t i = 0; i < m_numBookings; ++i) {
    XQLogicObject* ptrLOB = Core()->GetLogicObjectByName(m_bookings[i].objectName);
    XQ_ASSERT(ptrLOB);
    if (!ptrLOB) return false;
    // Objects of the chapter level say whether they may be interrupted; any
    // other object always may.
    if (auto* chapterLOB = dynamic_cast<XQLogicForChaptersObject*>(ptrLOB)) {
      if (!chapterLOB->IsInterruptible()) return false;
    }
    const std::int32_t sceneStatusInt = vars->GetInteger(m_bookings[i].objectName, "scene_status");
    XQ_ASSERT(sceneStatusInt >= 0);
    // A status of 1 or 2 means that a scene, possibly this one, already holds the object.
    if (sceneStatusInt != 0) return false;
  }
  for (std::uint32_t i = 0; i < m_numBookings; ++i) {
    // A booking value of 5, for example, puts the object straight into the scene (2), while 0 only
    // reserves it (1) until DoBookings is called.
    const std::int32_t status = m_bookings[i].bookingValue != 0 ? 2 : 1;
    SetSceneStatus(m_bookings[i].objectName, status);
    // Finish and HasBookedObject go by this state to tell which objects the scene holds.
    m_bookings[i].state = status;
  }
  return true;
}

// The first match is enough, since AddBooking refuses duplicates. Reaching the end of the loop
// means the object was not booked, or the name was null.
void XQSceneEntry::DoBookings(const char* objectName) {
  for (std::uint32_t i = 0; i < m_numBookings; ++i) {
    if (objectName && XQStringsEqualNoCase(m_bookings[i].objectName, objectName)) {
      SetSceneStatus(m_bookings[i].objectName, 2);
      m_bookings[i].state = 2;
      return;
    }
  }
  XQFatalError(
      __FILE__, __LINE__,
      "XQSceneEntry::DoBookings() could not bring '%s' into Scene '%s' because object was not booked",
      objectName ? objectName : "", SceneName());
}

void XQSceneEntry::ReleaseObjectFromScene(const char* objectName, bool releaseCompletely) {
  int count = 0;
  Booking* found = nullptr;
  // Counts all matches instead of stopping at the first, so that both a missing booking (0) and a
  // repeated one (2 or more) are reported.
  for (std::uint32_t i = 0; i < m_numBookings; ++i) {
    if (objectName && XQStringsEqualNoCase(m_bookings[i].objectName, objectName)) {
      ++count;
      found = &m_bookings[i];
    }
  }
  if (count != 1) {
    XQFatalError(
        __FILE__, __LINE__,
        "XQSceneEntry::ReleaseObjectFromScene() found object '%s' listed %d times releasing it from Scene "
        "'%s', which is an error",
        objectName ? objectName : "", count, SceneName());
    return;
  }
  // With 1 the object stays claimed and no other scene can begin with it. With 0 it is free for
  // others; the booking remains in the table and still counts towards the eight.
  const std::int32_t status = releaseCompletely ? 0 : 1;
  SetSceneStatus(found->objectName, status);
  found->state = status;
}

bool XQSceneEntry::HasBookedObject(const char* objectName) const {
  if (!objectName) return false;
  for (std::uint32_t i = 0; i < m_numBookings; ++i) {
    // State 0 covers a booking that has not begun as well as one released completely; neither
    // holds the object.
    if (m_bookings[i].state != 0 && XQStringsEqualNoCase(m_bookings[i].objectName, objectName)) return true;
  }
  return false;
}

void XQSceneEntry::Save(unsigned char* record, XQSaveGameChunkWriter& chunk,
                        const XQSceneManager& manager) const {
  // Zeroing first gives unused bookings and the four bytes at 108, which are not written below, a
  // fixed value.
  std::memset(record, 0, kRecordSize);
  XQPutImageU32(record + kEntryOffSceneIndex,
                static_cast<std::uint32_t>(manager.GetStoredSceneIndex(m_ptrSceneHeader)));
  // An entry without a process stores -1, which Load reads as the unsigned 4294967295 and refuses
  // as out of range.
  const std::int32_t processId =
      m_ptrSceneProcessLob ? m_ptrSceneProcessLob->GetOwnerProcess()->GetProcessID() : -1;
  XQPutImageU32(record + kEntryOffProcessId, static_cast<std::uint32_t>(processId));
  for (std::uint32_t i = 0; i < m_numBookings && i < XQ_MAX_SCENE_BOOKINGS; ++i) {
    unsigned char* at = record + kEntryOffBookings + kBookingSize * i;
    XQPutImageU32(at, chunk.AddString(m_bookings[i].objectName));
    XQPutImageU32(at + 4, static_cast<std::uint32_t>(m_bookings[i].bookingValue));
    XQPutImageU32(at + 8, static_cast<std::uint32_t>(m_bookings[i].state));
  }
  XQPutImageU32(record + kEntryOffNumBookings, m_numBookings);
  XQPutImageU32(record + kEntryOffActive, static_cast<std::uint32_t>(m_isActive));
  // Saved separately from the scene index, because an entry can keep its header after its process
  // has lost the code.
  XQPutImageU32(record + kEntryOffHadCode, IsRunning() ? 1u : 0u);
}

// The stored scenes and the processes must exist before this call, as the record refers to both by
// number. "scene_status" is not written here, only the entry's own booking states.
bool XQSceneEntry::Load(const unsigned char* record, const XQSaveGameChunkHeader& chunk,
                        const XQSceneManager& manager) {
  // A saved game is outside data: the whole record is checked before the
  // entry changes.
  const auto sceneIndex = static_cast<std::int32_t>(XQGetImageU32(record + kEntryOffSceneIndex));
  if (sceneIndex < -1 ||
      (sceneIndex >= 0 && static_cast<std::uint32_t>(sceneIndex) >= manager.GetNumStoredScenes()))
    return false;
  XQLogicCore* core = Core();
  const std::uint32_t processId = XQGetImageU32(record + kEntryOffProcessId);
  // Compulsory and game processes share one range of ids, from 0 to the sum less one. Adding in 64
  // bits keeps the sum from wrapping.
  const std::uint64_t numProcesses =
      std::uint64_t{core->GetNumCompulsoryProcesses()} + std::uint64_t{core->GetNumGameProcesses()};
  if (processId >= numProcesses) return false;
  XQLogicObject* ptrLOB = core->GetLogicObjectById(processId);
  // Only a scene process has the typed part that takes an entry.
  if (!ptrLOB || ptrLOB->GetType() != XQ_LFC_TYPE_SCENE_MANAGER) return false;
  auto* typed = dynamic_cast<XQLogicForChaptersObjectSceneManager*>(ptrLOB->GetTypedObject());
  if (!typed) return false;
  const std::uint32_t numBookings = XQGetImageU32(record + kEntryOffNumBookings);
  if (numBookings > XQ_MAX_SCENE_BOOKINGS) return false;
  // Bookings are gathered here first, so a bad one halfway through leaves the entry's own table as
  // it was.
  Booking bookings[XQ_MAX_SCENE_BOOKINGS] = {};
  for (std::uint32_t i = 0; i < numBookings; ++i) {
    const unsigned char* at = record + kEntryOffBookings + kBookingSize * i;
    const std::uint32_t nameId = XQGetImageU32(at);
    if (nameId == XQSaveGameChunkWriter::kNoString || !chunk.IsStringIdValid(nameId)) return false;
    const auto state = static_cast<std::int32_t>(XQGetImageU32(at + 8));
    if (state < 0 || state > 2) return false;
    bookings[i].objectName = chunk.GetString(nameId);
    bookings[i].bookingValue = static_cast<std::int32_t>(XQGetImageU32(at + 4));
    bookings[i].state = state;
  }
  const bool hadCode = XQGetImageU32(record + kEntryOffHadCode) != 0;
  // Index -1 quietly gives null, and indices beyond the stored scenes were refused above, so this
  // call reports no error.
  const XQStoredSceneHeader* header = manager.GetStoredScene(sceneIndex);
  // A process cannot run a scene without code.
  if (hadCode && (!header || header->codeLength == 0)) return false;

  // All checks have passed; no step from here on returns false.
  Clear();
  for (std::uint32_t i = 0; i < numBookings; ++i) {
    m_bookings[i] = bookings[i];
    // The pooled copy replaces the chunk's text, so the entry does not depend on the chunk after
    // loading.
    m_bookings[i].objectName = core->PoolString(bookings[i].objectName);
  }
  m_numBookings = numBookings;
  m_isActive = static_cast<std::int32_t>(XQGetImageU32(record + kEntryOffActive));
  m_ptrSceneHeader = header;
  // The process comes from the record and replaces whatever Bind had set, so the typed part has to
  // be told its entry again.
  m_ptrSceneProcessLob = ptrLOB;
  typed->SetSceneEntry(this);
  XQProcess* process = ptrLOB->GetOwnerProcess();
  // The process record restored after this one is checked against this code.
  if (hadCode) {
    // Unlike Start, this leaves the process status and the call states alone.
    process->SetCode(header->code, static_cast<std::int32_t>(header->codeLength), header->translation);
  } else {
    process->ClearCode();
  }
  return true;
}
