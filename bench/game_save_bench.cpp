// A saved game's slot file written against a plain baseline in the same run:
// WriteSaveFile with a 4 MiB body (header, byte count and body into a
// temporary file beside the slot, every write checked, synced, renamed over
// the slot, the folder synced) against one plain write of the same bytes
// followed by fsync. Before timing, both are checked to leave the same bytes.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/BenchCheck.h"
#include "game/app/JOVRichSaveGame.h"
#include "game/app/ZORSaveGame.h"
#include "tests/support/SaveImageBuilder.h"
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

}  // namespace

BENCHMARK(BM_WriteSaveFile);
BENCHMARK(BM_PlainWriteAndFsync);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  CheckSameBytes();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(Folder());
  return 0;
}
