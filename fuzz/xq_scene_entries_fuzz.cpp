// Loads damaged scene-manager records from a saved game's logic-core chunk:
// a refused record must be refused without a report or a read outside the
// chunk; an accepted one must save again and run its scenes safely.
//
// Input: bytes XORed over a well-formed 964-byte record (two scenes running,
// with bookings); what is left over becomes the chunk's string table.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/common/QyFatal.h"
#include "fuzz/support/FuzzReporter.h"
#include "fuzz/support/FuzzSeeds.h"
#include "tests/support/MemoryLogic.h"
#include "tests/support/SceneRecordBuilder.h"
#include "xq/logic/XQLogicForChaptersCore.h"
#include "xq/logic/XQSceneManager.h"
#include "xq/logic/XQScriptVM.h"
#include "xq/util/XQSaveGameChunkWriter.h"
#include "xq/util/XQSaveGameImage.h"

namespace {

void TrappingReporter(const char*, int, const char*) {
  __builtin_trap();  // loading a record never reports
}

SceneRecordBuilder GoodRecord() {
  SceneRecordBuilder b;
  SceneRecordBuilder::Entry first;
  first.sceneIndex = 1;
  first.processId = 2;
  first.bookings = {{"alpha", 1, 2}, {"beta", 0, 1}};
  first.active = 1;
  first.hadCode = 1;
  SceneRecordBuilder::Entry second;
  second.sceneIndex = 0;
  second.processId = 3;
  second.bookings = {{"gamma", 0, 0}};
  second.active = 1;
  second.hadCode = 1;
  b.entries = {first, second};
  for (std::int32_t id = 4; id < 10; ++id) {
    SceneRecordBuilder::Entry idle;
    idle.processId = id;
    b.entries.push_back(idle);
  }
  return b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SetThrowingFuzzReporter();
  const SceneRecordBuilder good = GoodRecord();
  std::vector<std::uint8_t> record = good.Record();
  std::vector<std::uint8_t> strings = good.Strings();
  for (std::size_t i = 0; i < size && i < record.size(); ++i) record[i] ^= data[i];
  if (size > record.size()) strings.assign(data + record.size(), data + size);
  const std::vector<std::uint8_t> image = SceneRecordBuilder::ImageOf(record, strings);

  LogicTestPlatform platform;
  MemoryChapterLogic logic;
  MemoryChapterCore& core = logic.Core();
  XQSceneManager& manager = *core.GetSceneManager();
  manager.AllocateStoredScenes(2, 8);
  const unsigned char codes[2][4] = {{1, 0, 2, 0}, {3, 0, 0, 0}};
  const char* names[2] = {"intro", "chase"};
  for (int s = 0; s < 2; ++s) {
    unsigned char* at = manager.AddStoredScene(names[s]);
    std::memcpy(at, codes[s], 4);
    manager.SetStoredSceneLength(4);
  }

  QySetFatalReporter(&TrappingReporter);
  XQSaveGameImage saveImage(image.data(), static_cast<std::uint32_t>(image.size()));
  const XQSaveGameChunkHeader* chunk = SceneRecordBuilder::FindChunk(saveImage);
  const bool loaded = chunk && manager.LoadSceneEntries(chunk->GetData(), chunk->GetDataSize(), *chunk);
  // The scenes' code may refuse itself with a report; the default reporter
  // would end the run there.
  SetThrowingFuzzReporter();
  if (loaded) {
    XQSaveGameChunkWriter writer("LOGICCOR", 0);
    std::vector<std::uint8_t> again(XQSceneManager::kRecordSize);
    manager.SaveSceneEntries(again.data(), writer);
    core.GetScriptVM()->SetJumpLimit(100);
    try {
      core.RunSceneProcesses();
    } catch (const QyFatalException&) {
      // A clean refusal of the scenes' code.
    }
  }
  return 0;
}

std::vector<FuzzSeed> FuzzSeeds() {
  // XOR masks over the record: untouched, a changed scene index, a changed
  // booking state, and a string table of its own.
  std::vector<std::uint8_t> scene(4, 0);
  scene[0] = 0x03;
  std::vector<std::uint8_t> state(20, 0);
  state[16] = 0x01;
  std::vector<std::uint8_t> table(XQSceneManager::kRecordSize, 0);
  const std::string text = std::string("alpha\0beta\0", 11);
  table.insert(table.end(), text.begin(), text.end());
  return {{"untouched", {}}, {"scene_index", scene}, {"booking_state", state}, {"string_table", table}};
}
