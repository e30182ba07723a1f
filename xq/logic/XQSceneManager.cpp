/*
 * Holds a chapter's compiled scenes and runs them in eight slots. AllocateStoredScenes fixes the
 * sizes; each scene is then added in two steps, AddStoredScene giving the address to write code to
 * and SetStoredSceneLength completing and counting it. InitSceneEntry binds slots to scene
 * processes, after which StartScene pairs a stored scene with a free slot. Update has to be called
 * regularly, as it releases the objects of scenes whose code has ended. Entries and processes
 * point into the manager's areas, so the entries are reset before those areas are freed.
 */
#include "xq/logic/XQSceneManager.h"

#include <cstring>

#include "xq/logic/XQLogicCore.h"
#include "xq/logic/XQLogicForChaptersObjectSceneManager.h"
#include "xq/logic/XQLogicImageBytes.h"
#include "xq/logic/XQLogicObject.h"
#include "xq/logic/XQScriptTranslation.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQStringFunctions.h"

XQLogicCore* XQSceneManager::ms_ptrLogicCore = nullptr;

namespace {

// The entry count follows eight records of 120 bytes, at offset 960.
constexpr std::size_t kOffNumEntries = MAX_CONCURRENT_SCENES * XQSceneEntry::kRecordSize;

}  // namespace

XQSceneManager::XQSceneManager(XQLogicCore* ptrLogicCore) {
  XQ_ASSERT(!ms_ptrLogicCore);
  XQ_ASSERT(ptrLogicCore);
  ms_ptrLogicCore = ptrLogicCore;
  XQSceneEntry::SetLogicCore(ptrLogicCore);
}

XQSceneManager::~XQSceneManager() {
  // No process may keep running code from the areas freed with the manager.
  for (XQSceneEntry& entry : m_sceneEntries) {
    // Reset rather than Stop, so no "scene_status" is written while the manager is going away.
    if (entry.IsRunning()) entry.Reset();
  }
  // Lets a later manager pass the constructor's assertion that none exists.
  ms_ptrLogicCore = nullptr;
  XQSceneEntry::SetLogicCore(nullptr);
}

XQLogicCore* XQSceneManager::GetLogicCore() {
  XQ_ASSERT(ms_ptrLogicCore);
  return ms_ptrLogicCore;
}

// The areas do not grow afterwards, because headers and processes hold plain pointers into them.
// All scenes and code bytes must therefore be counted before this call.
void XQSceneManager::AllocateStoredScenes(std::uint32_t numScenes, std::uint32_t codeBytes) {
  ClearStoredScenes();
  // For a count of 0 one element is still allocated, but the slot count stays 0, so AddStoredScene
  // refuses every scene.
  m_sceneHeaders = std::make_unique<XQStoredSceneHeader[]>(numScenes ? numScenes : 1);
  m_numStoredSceneSlots = numScenes;
  m_numStoredScenes = 0;
  m_sceneArray = std::make_unique<unsigned char[]>(codeBytes ? codeBytes : 1);
  XQ_ASSERT(m_sceneArray);
  m_sizeSceneArray = codeBytes;
  m_sceneArrayNextWritePos = 0;
  const std::uint64_t nameBytes = std::uint64_t{numScenes} * XQ_SCENE_NAME_AREA_PER_SCENE;
  m_sceneNames = std::make_unique<char[]>(nameBytes ? nameBytes : 1);
  XQ_ASSERT(m_sceneNames);
  m_sizeSceneNames = static_cast<std::uint32_t>(nameBytes);
  m_sceneNamesNextWritePos = 0;
}

// The scene is not yet counted, so lookups cannot find it until SetStoredSceneLength is called.
// The caller may write at most GetStoredSceneRoom() bytes to the address returned.
unsigned char* XQSceneManager::AddStoredScene(const char* sceneName) {
  XQ_ASSERT(sceneName);
  if (!sceneName) return nullptr;
  // clang-format off
  XQ_ASSERT(strlen( sceneName ) > 0);
  // clang-format on
  XQ_ASSERT(m_numStoredScenes < m_numStoredSceneSlots);
  if (!sceneName[0] || m_numStoredScenes >= m_numStoredSceneSlots) return nullptr;
  // The bound is checked before the name is copied.
  const std::uint64_t end = std::uint64_t{m_sceneNamesNextWritePos} + std::strlen(sceneName) + 1;
  // The 256 characters per scene form a shared budget, not a limit for each name. Two scenes get
  // 512 bytes: a 300-character name takes 301 with its terminator and leaves 211 for the other.
  if (end > m_sizeSceneNames) {
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "m_sceneNamesNextWritePos <= m_sizeSceneNames");
    return nullptr;
  }
  char* name = m_sceneNames.get() + m_sceneNamesNextWritePos;
  std::memcpy(name, sceneName, std::strlen(sceneName) + 1);
  m_sceneNamesNextWritePos = static_cast<std::uint32_t>(end);
  XQStoredSceneHeader& header = m_sceneHeaders[m_numStoredScenes];
  header.sceneName = name;
  header.codeLength = 0;
  // Each scene starts where the one before it ended; FindStoredSceneOfCode relies on this order.
  header.code = m_sceneArray.get() + m_sceneArrayNextWritePos;
  return m_sceneArray.get() + m_sceneArrayNextWritePos;
}

// Call this only after the code has been written, since the translation is made from those bytes.
void XQSceneManager::SetStoredSceneLength(std::uint32_t bytes) {
  XQ_ASSERT(m_numStoredScenes < m_numStoredSceneSlots);
  if (m_numStoredScenes >= m_numStoredSceneSlots) return;
  // Comparing with the remaining room avoids adding a large length to the position, which could
  // wrap. The position never exceeds the size, so the subtraction cannot wrap either.
  if (bytes > m_sizeSceneArray - m_sceneArrayNextWritePos) {
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "m_sceneArrayNextWritePos <= m_sizeSceneArray");
    return;
  }
  XQStoredSceneHeader& header = m_sceneHeaders[m_numStoredScenes];
  header.codeLength = bytes;
  // The scene's code is complete: decoded once for every start of the scene.
  header.translation =
      bytes > 0 ? std::make_shared<XQScriptTranslation>(header.code, static_cast<std::int32_t>(bytes))
                : nullptr;
  m_sceneArrayNextWritePos += bytes;
  // Counting last means that a length refused above leaves this header slot for the next
  // AddStoredScene.
  ++m_numStoredScenes;
}

void XQSceneManager::ClearStoredScenes() {
  // Processes must give up their code, and entries their header pointers, before the areas below
  // are freed.
  for (XQSceneEntry& entry : m_sceneEntries) entry.Reset();
  // Translations are shared, so a process may hold one longer than its header does; each is
  // dropped while the code still exists. The null test covers a call before anything was
  // allocated.
  for (std::uint32_t i = 0; m_sceneHeaders && i < m_numStoredScenes; ++i)
    if (m_sceneHeaders[i].translation) m_sceneHeaders[i].translation->Drop();
  m_sceneHeaders.reset();
  m_numStoredSceneSlots = 0;
  m_numStoredScenes = 0;
  m_sceneArray.reset();
  m_sizeSceneArray = 0;
  m_sceneArrayNextWritePos = 0;
  m_sceneNames.reset();
  m_sizeSceneNames = 0;
  m_sceneNamesNextWritePos = 0;
}

const XQStoredSceneHeader* XQSceneManager::GetStoredScene(std::int32_t idx) const {
  if (idx == -1) return nullptr;
  if (idx < 0 || static_cast<std::uint32_t>(idx) >= m_numStoredScenes) {
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "idx < m_numStoredScenes");
    return nullptr;
  }
  return &m_sceneHeaders[static_cast<std::uint32_t>(idx)];
}

std::int32_t XQSceneManager::GetStoredSceneIndex(const XQStoredSceneHeader* header) const {
  if (!header) return -1;
  const XQStoredSceneHeader* first = m_sceneHeaders.get();
  const bool inArray = first && header >= first && header < first + m_numStoredScenes;
  // A header from elsewhere has no index here. For one in the array the distance from the first is
  // the index, so the third header gives 2.
  XQ_ASSERT(inArray);
  if (!inArray) return -1;
  return static_cast<std::int32_t>(header - first);
}

std::int32_t XQSceneManager::FindStoredSceneOfCode(const void* bytes) const {
  const auto* p = static_cast<const unsigned char*>(bytes);
  const unsigned char* base = m_sceneArray.get();
  // Code space not yet given to a counted scene belongs to none, so only the used part is
  // searched.
  if (!base || p < base || p >= base + m_sceneArrayNextWritePos) return -1;
  // The scenes lie back to back in order: the last one starting at or before p.
  std::uint32_t low = 0;
  // Finds the first scene starting after p, leaving low one past the candidate. With starts 0, 40,
  // 40, 100 and lengths 40, 0, 60, 20, offset 50 ends with low = 3, and scene 2 (40 to 99) holds
  // it.
  std::uint32_t high = m_numStoredScenes;
  while (low < high) {
    const std::uint32_t mid = low + (high - low) / 2;
    if (m_sceneHeaders[mid].code <= p) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  // Scenes of no length share their start with the next one: step back to
  // the one whose code holds p.
  while (low > 0) {
    const XQStoredSceneHeader& header = m_sceneHeaders[low - 1];
    if (p >= header.code && p < header.code + header.codeLength) return static_cast<std::int32_t>(low - 1);
    // This scene starts before p yet ends at or before it, and earlier scenes end no later, so
    // none of them can hold p.
    if (header.code < p) break;
    --low;
  }
  return -1;
}

void XQSceneManager::InitSceneEntry(XQLogicObject* ptrLOB) {
  XQ_ASSERT(ptrLOB);
  XQ_ASSERT(m_numSceneEntriesInitialised < MAX_CONCURRENT_SCENES);
  if (!ptrLOB || m_numSceneEntriesInitialised >= MAX_CONCURRENT_SCENES) return;
  XQ_ASSERT(ptrLOB->GetType() == XQ_LFC_TYPE_SCENE_MANAGER);
  auto* typed = dynamic_cast<XQLogicForChaptersObjectSceneManager*>(ptrLOB->GetTypedObject());
  if (ptrLOB->GetType() != XQ_LFC_TYPE_SCENE_MANAGER || !typed) return;
  // The slot is taken only after all checks, so a refused object does not use one up.
  XQSceneEntry& entry = m_sceneEntries[m_numSceneEntriesInitialised++];
  entry.Bind(ptrLOB);
  typed->SetSceneEntry(&entry);
}

// Call this while the scene processes still exist, because Reset reaches them through the bound
// logic objects.
void XQSceneManager::UnbindSceneEntries() {
  for (XQSceneEntry& entry : m_sceneEntries) {
    entry.Reset();
    entry.Bind(nullptr);
  }
  m_numSceneEntriesInitialised = 0;
}

std::int32_t XQSceneManager::StartScene(const char* name) {
  XQ_ASSERT(name);
  if (!name) return 0;
  // A scene that is already running is a normal case: it gives 0 without an error report.
  for (const XQSceneEntry& entry : m_sceneEntries) {
    if (entry.MatchesName(name)) return 0;
  }
  XQSceneEntry* free = nullptr;
  // Only bound entries are considered; the others have no process to run code in.
  for (std::uint32_t i = 0; i < m_numSceneEntriesInitialised && !free; ++i) {
    if (!m_sceneEntries[i].IsRunning()) free = &m_sceneEntries[i];
  }
  if (!free) {
    XQFatalError(__FILE__, __LINE__, "XQSceneManager::StartScene() no spare slots to run Scene '%s'", name);
    return 0;
  }
  const XQStoredSceneHeader* header = nullptr;
  for (std::uint32_t i = 0; i < m_numStoredScenes && !header; ++i) {
    if (XQStringsEqualNoCase(m_sceneHeaders[i].sceneName, name)) header = &m_sceneHeaders[i];
  }
  if (!header) {
    XQFatalError(__FILE__, __LINE__, "%s: Didn't find scene \"%s\".", "XQSceneManager::StartScene", name);
    return 0;
  }
  free->Start(header);
  // Must follow Start, which clears the flag. Without it, Update would not finish the scene when
  // its code ends.
  free->SetActive(1);
  return 1;
}

// A name that is not running is ignored. One match is enough, since StartScene does not start a
// name twice.
void XQSceneManager::StopScene(const char* name) {
  for (XQSceneEntry& entry : m_sceneEntries) {
    if (entry.MatchesName(name)) {
      entry.Stop();
      return;
    }
  }
}

// Entries that are active but have already lost their code are left to Update.
void XQSceneManager::StopAllScenes() {
  for (XQSceneEntry& entry : m_sceneEntries) {
    if (entry.IsRunning()) entry.Stop();
  }
}

void XQSceneManager::Update() {
  for (XQSceneEntry& entry : m_sceneEntries) {
    // Finish clears the active flag, so an ended scene is finished once. Scenes ended through Stop
    // have the flag cleared already and are passed over.
    if (entry.IsActive() && !entry.IsRunning()) entry.Finish();
  }
}

std::int32_t XQSceneManager::FindSceneEntryByName(const char* name) const {
  for (std::uint32_t i = 0; i < MAX_CONCURRENT_SCENES; ++i) {
    if (m_sceneEntries[i].MatchesName(name)) return static_cast<std::int32_t>(i);
  }
  return -1;
}

const char* XQSceneManager::FindSceneOfObject(const char* objectName) const {
  for (const XQSceneEntry& entry : m_sceneEntries) {
    // An ended scene keeps its bookings until Update, so the entry must also be running. The name
    // returned lies in the name area and is valid until the stored scenes are cleared.
    if (entry.IsRunning() && entry.GetSceneHeader() && entry.HasBookedObject(objectName))
      return entry.GetSceneHeader()->sceneName;
  }
  return nullptr;
}

void XQSceneManager::SaveSceneEntries(unsigned char* record, XQSaveGameChunkWriter& chunk) const {
  std::memset(record, 0, kRecordSize);
  // Slots that were not bound keep the zeros written above.
  for (std::uint32_t i = 0; i < m_numSceneEntriesInitialised && i < MAX_CONCURRENT_SCENES; ++i) {
    m_sceneEntries[i].Save(record + XQSceneEntry::kRecordSize * i, chunk, *this);
  }
  XQPutImageU32(record + kOffNumEntries, m_numSceneEntriesInitialised);
}

// Load the stored scenes and create the processes first: entries name their scene by index and
// take its code from here.
bool XQSceneManager::LoadSceneEntries(const unsigned char* record, std::size_t size,
                                      const XQSaveGameChunkHeader& chunk) {
  XQ_ASSERT(record);
  if (!record || size < kRecordSize) return false;
  const std::uint32_t numEntries = XQGetImageU32(record + kOffNumEntries);
  if (numEntries > MAX_CONCURRENT_SCENES) return false;
  m_numSceneEntriesInitialised = numEntries;
  for (std::uint32_t i = 0; i < numEntries; ++i) {
    if (!m_sceneEntries[i].Load(record + XQSceneEntry::kRecordSize * i, chunk, *this)) return false;
  }
  return true;
}
