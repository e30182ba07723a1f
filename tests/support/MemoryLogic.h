#pragma once
// A logic module and core that serve their logic data files from memory, a
// platform with a hand-set timer and a scripted command pipe, and a writer of
// "code_block" texts, for tests and benchmarks of the logic core and module.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/FakeXQFiles.h"
#include "tests/support/FakeXQPlatform.h"
#include "tests/support/ScriptFixture.h"
#include "xq/logic/XQLogic.h"
#include "xq/logic/XQLogicCore.h"
#include "xq/logic/XQLogicForChapters.h"
#include "xq/logic/XQLogicForChaptersCore.h"
#include "xq/logic/XQLogicForChaptersObject.h"
#include "xq/platform/XQCommandPipe.h"
#include "xq/platform/XQTimer.h"

/// A timer that reads the time it is given.
class ManualXQTimer : public XQTimer {
 public:
  float GetTime() override { return time; }
  void Reset() override { time = 0.0f; }
  void Resume() override {}
  void Pause() override {}
  float time = 0.0f;
};

/// A command pipe whose connections and packets are scripted; records what
/// the logic asked of it.
class ScriptedCommandPipe : public XQCommandPipe {
 public:
  void SetMode(std::int32_t value) override { mode = value; }
  bool Open(const char* value) override;
  bool Connect() override;
  bool HasPacket() override { return !packets.empty(); }
  std::uint32_t GetPacketSize() override { return static_cast<std::uint32_t>(packets.front().size()); }
  void ReadPacket(void* buffer) override;
  void ReleasePacket() override { packets.pop_front(); }
  bool Send(const void* bytes, std::uint32_t count) override;
  void Flush() override { ++flushes; }

  std::int32_t mode = 0;
  std::string name;
  /// The results of the next connection attempts (false once they run out).
  std::deque<bool> connectResults;
  int connectAttempts = 0;
  std::deque<std::string> packets;
  std::string sent;
  int flushes = 0;
};

/// A framework platform with a `ManualXQTimer` and an audio manager
/// (`XQAudioManagerQy`, as the PC platform makes) whose next command pipe is
/// the one handed to `SetNextPipe` (none by default, as on the PC).
class LogicTestPlatform : public FakeXQPlatform {
 public:
  LogicTestPlatform();
  ~LogicTestPlatform() override;
  XQCommandPipe* CreateCommandPipe() override;
  /// The platform takes the pipe and hands it out once.
  void SetNextPipe(std::unique_ptr<ScriptedCommandPipe> pipe) { m_nextPipe = std::move(pipe); }
  ManualXQTimer& Timer() { return *m_manualTimer; }
  /// The platform's model loader becomes `loader` (none by default).
  void SetLoader(std::unique_ptr<XQLoaderQy> loader);

 private:
  ManualXQTimer* m_manualTimer;
  std::unique_ptr<ScriptedCommandPipe> m_nextPipe;
};

/// A recording logic object that also notes its name in a shared list at
/// every native call; with `wait` set its calls never complete.
class MemoryLogicObject : public RecordingLogicObject {
 public:
  MemoryLogicObject(XQProcess* process, const char* name, std::vector<std::string>* log, bool wait)
      : RecordingLogicObject(process, name), m_log(log), m_wait(wait) {}
  int CallScriptFunction() override;

  /// Native calls that found the object waiting.
  int waitingCalls = 0;

 private:
  std::vector<std::string>* m_log;
  bool m_wait;
};

/// A framework file that does not exist, or exists but cannot be opened.
class MissingXQFile : public MemoryXQFile {
 public:
  explicit MissingXQFile(bool exists = false) : MemoryXQFile({}), m_exists(exists) {}
  bool Exists() override { return m_exists; }
  bool Open(std::uint32_t) override { return false; }

 private:
  bool m_exists;
};

/// Logic data files held in memory as texts under "SECTION/NAMEEXTENSION"
/// ("global" for global data; translated files under "translated/SECTION/..."),
/// recording the files opened.
struct MemoryLogicFiles {
  /// A new file of the text under the key, or null (the key is recorded).
  XQFile* Serve(const std::string& key);
  std::map<std::string, std::string> files;
  std::vector<std::string> opened;
};

/// A logic core whose data files are `MemoryLogicFiles`, whose logic objects
/// record their native calls (`RecordingLogicObject`).
class MemoryLogicCore : public XQLogicCore, public MemoryLogicFiles {
 public:
  explicit MemoryLogicCore(XQLogic* module) : XQLogicCore(module) {}

  XQFile* GetLogicDataFile(const char* fileName, bool isSectionData, const char* extension) override;
  XQFile* GetLogicDataTranslatedFile(const char* fileName, bool isSectionData,
                                     const char* extension) override;
  XQLogicObject* CreateNewLogicObject(XQProcess* ptrOwnerProcess, std::int32_t type,
                                      const char* name) override;
  /// Counts the frames; runs the pending command script, the script events
  /// and the game processes as a derived core's frame does.
  void Update() override;

  /// The names of the objects in the order of their native calls.
  std::vector<std::string> callLog;
  /// Objects made from now on wait forever in their native calls (and log nothing).
  bool objectsWait = false;
  int frames = 0;
};

/// A logic module with a `MemoryLogicCore`, initialised and current for its
/// lifetime. One at a time.
class MemoryLogic : public XQLogic {
 public:
  MemoryLogic();
  MemoryLogicCore& Core() { return *static_cast<MemoryLogicCore*>(m_ptrCore); }
};

/// A chapter-level logic object whose native calls never complete: each
/// call counts one turn of its process.
class MemoryChapterObject : public XQLogicForChaptersObject {
 public:
  using XQLogicForChaptersObject::XQLogicForChaptersObject;
  int CallScriptFunction() override {
    ++turns;
    return 0;
  }
  bool HasScriptFunction(std::int32_t /*id*/) const override { return true; }
  int turns = 0;
};

/// A chapter core whose data files are `MemoryLogicFiles` and whose logic
/// objects are `MemoryChapterObject`s; it records the chapter or set changes
/// carried out and requested.
class MemoryChapterCore : public XQLogicForChaptersCore, public MemoryLogicFiles {
 public:
  explicit MemoryChapterCore(XQLogic* module) : XQLogicForChaptersCore(module) {}

  XQFile* GetLogicDataFile(const char* fileName, bool isSectionData, const char* extension) override;
  XQFile* GetLogicDataTranslatedFile(const char* fileName, bool isSectionData,
                                     const char* extension) override;
  XQLogicObject* CreateNewLogicObject(XQProcess* ptrOwnerProcess, std::int32_t type,
                                      const char* name) override;
  void ChangeChapterOrSet(std::int32_t mode) override { changes.push_back(mode); }
  void RequestChapterOrSetChange(std::int32_t mode) override { requests.push_back(mode); }
  /// The turns the process of that id has had so far.
  int Turns(std::uint32_t id) { return static_cast<MemoryChapterObject*>(GetLogicObjectById(id))->turns; }

  std::vector<std::int32_t> changes;
  std::vector<std::int32_t> requests;
};

/// A chapter-level logic module with a `MemoryChapterCore`, initialised and
/// current for its lifetime. One at a time.
class MemoryChapterLogic : public XQLogicForChapters {
 public:
  MemoryChapterLogic();
  MemoryChapterCore& Core() { return *static_cast<MemoryChapterCore*>(m_ptrCore); }
};

/// Named-data text of a hex-bytes array "code_block" holding the bytes,
/// `perLine` bytes per line as "xx xx ...".
std::string CodeBlockText(const std::vector<std::uint8_t>& bytes, std::size_t perLine = 32);
/// A block "{name}" with the given value lines.
std::string BlockText(const std::string& name, const std::string& values);
/// An object-list block: "lob_name", "lob_type" and "objcode_offset" -1.
std::string ObjectBlockText(const std::string& name, std::int32_t type);
