// Saved games against plain baselines in the same run.
//
// A slot file: WriteSaveFile with a 4 MiB body (header, byte count and body
// into a temporary file beside the slot, every write checked, synced, renamed
// over the slot, the folder synced) against one plain write of the same bytes
// followed by fsync. Before timing, both are checked to leave the same bytes.
//
// A whole game of 1,000 logic objects (250 of them placed; the inventories,
// notepads, path nodes, birds and music of the test world stand in for the
// other subsystems' state): ZORWriteSaveGame and ZORRestoreSaveGame against
// laying the same chunks out from ready bytes and finding each one again in
// the image. Before timing, both bodies are checked to be the same bytes and
// the restore to succeed.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchCheck.h"
#include "game/saves/JOVRichSaveGame.h"
#include "game/saves/ZORSaveGame.h"
#include "tests/support/SaveGameWorld.h"
#include "tests/support/SaveImageBuilder.h"
#include "xq/util/XQSaveGame.h"
#include "xq/util/XQSaveGameChunkHeader.h"
#include "xq/util/XQSaveGameChunkId.h"
#include "xq/util/XQSaveGameChunkWriter.h"
#include "xq/util/XQSaveGameImage.h"

namespace {

std::string Folder() {
  static const std::string folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "calvorn_save_bench_XXXXXX").string();
    BenchCheck(::mkdtemp(pattern.data()) != nullptr, "a temporary folder");
    return pattern;
  }();
  return folder;
}

// A body of exactly 4 MiB: one chunk of patterned bytes.
const std::vector<std::uint8_t>& BodyBytes() {
  static const std::vector<std::uint8_t> body = [] {
    std::vector<std::uint8_t> data(ZOR_MAX_SAVE_BODY_SIZE - 64);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 31);
    return SaveImageBuilder().Add("FILLER__", data).Build();
  }();
  return body;
}

// The whole slot file as WriteSaveFile lays it out.
std::vector<std::uint8_t> SlotBytes(const JOVRichSaveGame& save) {
  std::vector<std::uint8_t> bytes(save.GetHeaderBytes().begin(), save.GetHeaderBytes().end());
  bytes.resize(bytes.size() + 4, 0);  // no thumbnail
  bytes.insert(bytes.end(), BodyBytes().begin(), BodyBytes().end());
  return bytes;
}

// The plain write: one write of the bytes, then fsync.
bool PlainWrite(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const bool written =
      ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) && ::fsync(fd) == 0;
  ::close(fd);
  return written;
}

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void BM_WriteSaveFile(benchmark::State& state) {
  XQSaveGameImage body(BodyBytes().data(), static_cast<std::uint32_t>(BodyBytes().size()));
  JOVRichSaveGame save;
  save.SetSaveGame(&body);
  const std::string path = Folder() + "/slot.JOV";
  for (auto _ : state) benchmark::DoNotOptimize(WriteSaveFile(path, save));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(BodyBytes().size()));
}

void BM_PlainWriteAndFsync(benchmark::State& state) {
  const JOVRichSaveGame save;
  const std::vector<std::uint8_t> bytes = SlotBytes(save);
  const std::string path = Folder() + "/plain.JOV";
  for (auto _ : state) benchmark::DoNotOptimize(PlainWrite(path, bytes));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(BodyBytes().size()));
}

// Both leave the same bytes before anything is timed.
void CheckSameBytes() {
  XQSaveGameImage body(BodyBytes().data(), static_cast<std::uint32_t>(BodyBytes().size()));
  BenchCheck(body.IsValid(), "the body is a save image");
  JOVRichSaveGame save;
  save.SetSaveGame(&body);
  BenchCheckEqual(WriteSaveFile(Folder() + "/slot.JOV", save), 0, "the slot file is written");
  BenchCheck(PlainWrite(Folder() + "/plain.JOV", SlotBytes(save)), "the plain write");
  BenchCheck(ReadBytes(Folder() + "/slot.JOV") == ReadBytes(Folder() + "/plain.JOV"), "the bytes written");
}

constexpr std::uint32_t kLogicObjects = 1000;
constexpr std::uint32_t kPlacedObjects = 250;

SaveGameWorld& World() {
  static SaveGameWorld* world = [] {
    auto* made = new SaveGameWorld(kLogicObjects, kPlacedObjects);
    made->Play();
    return made;
  }();
  return *world;
}

ZORSaveGameServices Services() {
  ZORSaveGameServices services;
  services.musicSystem = &World().Music();
  return services;
}

// One save and one restore of the running game; the restore's result.
std::int32_t SaveAndRestore(std::vector<std::uint8_t>* body = nullptr) {
  const std::unique_ptr<XQSaveGameImage> image = ZORWriteSaveGame(World().Logic(), Services());
  if (body) body->assign(image->GetData(), image->GetData() + image->GetSize());
  World().ForgetSavedState();
  return ZORRestoreSaveGame(*image, World().Logic(), 0, Services());
}

// The chunks of a body, ready to be laid out again: identity, data and texts.
struct ReadyChunk {
  std::string ident;
  std::uint32_t instance;
  std::uint32_t version;
  std::vector<std::uint8_t> data;
  std::vector<std::string> texts;
};

std::vector<ReadyChunk> ReadyChunks(const std::vector<std::uint8_t>& body) {
  const XQSaveGameImage image(body.data(), static_cast<std::uint32_t>(body.size()));
  std::vector<ReadyChunk> chunks;
  const XQSaveGameChunkId any;
  for (const XQSaveGameChunkHeader* chunk = image.FindChunk(nullptr, any, 0); chunk;
       chunk = image.FindChunk(chunk, any, 0)) {
    if (chunk->GetOffset() == 0) continue;  // the file header
    ReadyChunk ready{std::string(chunk->GetIdent(), 8),
                     chunk->GetInstance(),
                     chunk->GetVersion(),
                     std::vector<std::uint8_t>(chunk->GetData(), chunk->GetData() + chunk->GetDataSize()),
                     {}};
    for (std::uint32_t at = 0; at < chunk->GetStringTableSize();) {
      ready.texts.emplace_back(chunk->GetString(at));
      at += static_cast<std::uint32_t>(ready.texts.back().size()) + 1;
    }
    chunks.push_back(std::move(ready));
  }
  return chunks;
}

// The baseline: the same chunks laid out from ready bytes, then each found
// again by its identity; the number found.
std::size_t PlainSaveAndFind(const std::vector<ReadyChunk>& chunks,
                             std::vector<std::uint8_t>* body = nullptr) {
  XQSaveGame save(20);
  for (const ReadyChunk& ready : chunks) {
    XQSaveGameChunkWriter writer(ready.ident.c_str(), ready.instance);
    writer.SetVersion(ready.version);
    for (const std::string& text : ready.texts) writer.AddString(text.c_str());
    writer.GetDataBuffer().Assign(ready.data.data(), static_cast<std::uint32_t>(ready.data.size()));
    save.AddChunk(writer);
  }
  const XQSaveGameImage image(save);
  if (body) body->assign(image.GetData(), image.GetData() + image.GetSize());
  std::size_t found = 0;
  for (std::uint32_t number = 1; number <= save.GetNumChunks(); ++number) {
    found += image.FindChunkByNumber(number) != nullptr ? 1 : 0;
  }
  return found;
}

void BM_WriteAndRestoreGame(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(SaveAndRestore());
  state.counters["objects"] = kLogicObjects;
}

void BM_PlainChunkLayoutAndLookup(benchmark::State& state) {
  std::vector<std::uint8_t> body;
  BenchCheckEqual(SaveAndRestore(&body), 0, "the restore");
  const std::vector<ReadyChunk> chunks = ReadyChunks(body);
  for (auto _ : state) benchmark::DoNotOptimize(PlainSaveAndFind(chunks));
  state.counters["objects"] = kLogicObjects;
}

// Both lay out the same body, and the restore takes it.
void CheckSameBody() {
  std::vector<std::uint8_t> measured;
  BenchCheckEqual(SaveAndRestore(&measured), 0, "the restore");
  std::vector<std::uint8_t> baseline;
  const std::vector<ReadyChunk> chunks = ReadyChunks(measured);
  BenchCheckEqual(PlainSaveAndFind(chunks, &baseline), chunks.size(), "every chunk found");
  BenchCheck(measured == baseline, "the same body");
  // A second round trip writes the same body again.
  std::vector<std::uint8_t> again;
  BenchCheckEqual(SaveAndRestore(&again), 0, "the second restore");
  BenchCheck(again == measured, "the body after a restore");
}

}  // namespace

BENCHMARK(BM_WriteSaveFile);
BENCHMARK(BM_PlainWriteAndFsync);
BENCHMARK(BM_WriteAndRestoreGame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainChunkLayoutAndLookup)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  CheckSameBytes();
  CheckSameBody();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(Folder());
  return 0;
}
