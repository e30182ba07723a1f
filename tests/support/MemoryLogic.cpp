/*
 * Lets logic modules run in tests on data files, pipes and objects that the test controls. A
 * module's constructor makes its core and initialises it. When the core asks for a data file, a
 * key is built from section, name and extension, and Serve records the key and wraps the stored
 * text in a new file. The platform supplies the hand-set timer, the audio manager and one scripted
 * pipe at a time, and the writers at the end produce the named-data texts such files can hold.
 */
#include "tests/support/MemoryLogic.h"

#include <cstdio>
#include <cstring>

#include "xq/audio/XQAudioManagerQy.h"
#include "xq/audio/XQAudioSystem.h"
#include "xq/objectmanager/XQLoaderQy.h"

// Returning 0 leaves the native call unfinished, so a waiting object neither logs its name nor
// reaches the recording base class.
int MemoryLogicObject::CallScriptFunction() {
  if (m_wait) {
    ++waitingCalls;
    return 0;
  }
  if (m_log) m_log->push_back(GetName());
  return RecordingLogicObject::CallScriptFunction();
}

bool ScriptedCommandPipe::Open(const char* value) {
  name = value ? value : "";
  return true;
}

// Each attempt uses up one scripted result: with {false, true} the second attempt connects and a
// third fails.
bool ScriptedCommandPipe::Connect() {
  ++connectAttempts;
  if (connectResults.empty()) return false;
  const bool result = connectResults.front();
  connectResults.pop_front();
  return result;
}

// Needs a queued packet and a buffer of at least GetPacketSize() bytes. The packet stays at the
// front until ReleasePacket removes it.
void ScriptedCommandPipe::ReadPacket(void* buffer) {
  std::memcpy(buffer, packets.front().data(), packets.front().size());
}

bool ScriptedCommandPipe::Send(const void* bytes, std::uint32_t count) {
  sent.append(static_cast<const char*>(bytes), count);
  return true;
}

LogicTestPlatform::LogicTestPlatform() {
  auto timer = std::make_unique<ManualXQTimer>();
  // The plain pointer is taken before the move, because m_timer owns the timer afterwards and the
  // local is left empty.
  m_manualTimer = timer.get();
  m_timer = std::move(timer);
  m_audioManager = std::make_unique<XQAudioManagerQy>();
  GetAudioSystem()->SetAudioManager(m_audioManager.get());
}

void LogicTestPlatform::SetLoader(std::unique_ptr<XQLoaderQy> loader) {
  m_loader = std::move(loader);
}

LogicTestPlatform::~LogicTestPlatform() {
  // The audio system was given a plain pointer, so it is detached before the manager is destroyed.
  GetAudioSystem()->SetAudioManager(nullptr);
  m_audioManager.reset();
}

XQCommandPipe* LogicTestPlatform::CreateCommandPipe() {
  // Releasing empties m_nextPipe: the caller takes over the pipe, and further calls return null
  // until SetNextPipe is called again.
  return m_nextPipe.release();
}

XQFile* MemoryLogicFiles::Serve(const std::string& key) {
  // Recorded before the lookup, so `opened` also lists requests for files that do not exist.
  opened.push_back(key);
  auto found = files.find(key);
  if (found == files.end()) return nullptr;
  return new MemoryXQFile(std::vector<unsigned char>(found->second.begin(), found->second.end()));
}

namespace {
// Name "a" with extension ".x" gives "global/a.x" for global data and "SECTION/a.x" for section
// data; the section is not read in the global case.
std::string Key(const char* section, const char* fileName, bool isSectionData, const char* extension) {
  return std::string(isSectionData ? section : "global") + "/" + fileName + extension;
}
}  // namespace

XQFile* MemoryLogicCore::GetLogicDataFile(const char* fileName, bool isSectionData, const char* extension) {
  return Serve(Key(GetSectionName(), fileName, isSectionData, extension));
}

XQFile* MemoryLogicCore::GetLogicDataTranslatedFile(const char* fileName, bool isSectionData,
                                                    const char* extension) {
  return Serve("translated/" + Key(GetSectionName(), fileName, isSectionData, extension));
}

XQFile* MemoryChapterCore::GetLogicDataFile(const char* fileName, bool isSectionData, const char* extension) {
  return Serve(Key(GetSectionName(), fileName, isSectionData, extension));
}

XQFile* MemoryChapterCore::GetLogicDataTranslatedFile(const char* fileName, bool isSectionData,
                                                      const char* extension) {
  return Serve("translated/" + Key(GetSectionName(), fileName, isSectionData, extension));
}

XQLogicObject* MemoryChapterCore::CreateNewLogicObject(XQProcess* ptrOwnerProcess, std::int32_t type,
                                                       const char* name) {
  // The unique_ptr frees the object if setting up its type throws; on success the caller receives
  // it.
  auto object = std::make_unique<MemoryChapterObject>(ptrOwnerProcess, name);
  object->CreateTypedObject(type);
  return object.release();
}

MemoryChapterLogic::MemoryChapterLogic() {
  m_ptrCore = new MemoryChapterCore(this);
  Init();
}

XQLogicObject* MemoryLogicCore::CreateNewLogicObject(XQProcess* ptrOwnerProcess, std::int32_t type,
                                                     const char* name) {
  // The object keeps a pointer to this core's callLog, so it must make no native calls once the
  // core is gone. The waiting mode is fixed here, and later changes to objectsWait leave existing
  // objects as they are.
  auto object = std::make_unique<MemoryLogicObject>(ptrOwnerProcess, name, objectsWait ? nullptr : &callLog,
                                                    objectsWait);
  object->CreateTypedObject(type);
  return object.release();
}

void MemoryLogicCore::Update() {
  ++frames;
  RunPendingCommandScript();
  UpdateScriptEvents();
  RunGameProcesses(false);
}

MemoryLogic::MemoryLogic() {
  m_ptrCore = new MemoryLogicCore(this);
  Init();
}

std::string CodeBlockText(const std::vector<std::uint8_t>& bytes, std::size_t perLine) {
  // Rounds up: 33 bytes at 32 per line give 2 lines, the second holding one byte. No bytes give
  // "H[0]" and no element lines. perLine must not be 0, as it is the divisor.
  const std::size_t lines = (bytes.size() + perLine - 1) / perLine;
  std::string text = "\tH[" + std::to_string(lines) + "]:\tcode_block\r\n";
  for (std::size_t line = 0; line < lines; ++line) {
    text += "\t\t[" + std::to_string(line) + "] = \"";
    for (std::size_t i = line * perLine; i < bytes.size() && i < (line + 1) * perLine; ++i) {
      char pair[4];
      std::snprintf(pair, sizeof pair, "%02x", bytes[i]);
      // The separator goes before every byte but the first of its line, so 1 and 171 become "01
      // ab" with no trailing space.
      if (i != line * perLine) text += ' ';
      text += pair;
    }
    text += "\"\r\n";
  }
  return text;
}

std::string BlockText(const std::string& name, const std::string& values) {
  // The closing tag follows the values directly, so they must end with their own line break.
  return "{" + name + "}\r\n" + values + "{\\" + name + "}\r\n";
}

std::string ObjectBlockText(const std::string& name, std::int32_t type) {
  return BlockText(name, "\tS:\tlob_name = \"" + name + "\"\r\n\tI:\tlob_type = " + std::to_string(type) +
                             "\r\n\tI:\tobjcode_offset = -1\r\n");
}
