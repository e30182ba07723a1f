// The game's video settings written to the settings file against a plain
// baseline in the same run: WriteVideoSettings (nine values and the detail
// level into the "Video" key: the file read, changed and stored in one step
// through a temporary file and a rename) against one plain write of the same
// bytes to a temporary file, flushed to the disk and renamed over the file.
// Before timing, both are checked to leave the same bytes. Each timed call
// changes one value, so that every call really stores the file.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "bench/BenchCheck.h"
#include "engine/core/QyDisplaySettings.h"
#include "game/app/ZORRegistrySettings.h"
#include "platform/posix/FileSettingsStore.h"
#include "tests/support/TestPlatform.h"

namespace {

// The headless platform with the desktop's settings file in a folder of the
// run's own.
class FilePlatform final : public platform::Platform {
 public:
  explicit FilePlatform(const std::string& folder)
      : store_({folder + "/calvorn/settings.conf", folder + "/machine/calvorn/settings.conf"}) {}
  platform::WindowSystem& windows() override { return headless_.windows(); }
  platform::MessageQueue& queue() override { return headless_.queue(); }
  platform::CursorControl& cursor() override { return headless_.cursor(); }
  platform::MessageBoxes& messageBoxes() override { return headless_.messageBoxes(); }
  platform::Clipboard& clipboard() override { return headless_.clipboard(); }
  platform::DebugOutput& debugOutput() override { return headless_.debugOutput(); }
  platform::Clock& clock() override { return headless_.clock(); }
  platform::InstanceLocks& instanceLocks() override { return headless_.instanceLocks(); }
  platform::InputDevices& input() override { return headless_.input(); }
  platform::GpuDevice& gpu() override { return headless_.gpu(); }
  platform::DesktopFiles& desktopFiles() override { return headless_.desktopFiles(); }
  platform::SettingsStore& settings() override { return store_; }
  const std::string& file() const { return store_.locations().user; }

 private:
  TestPlatform headless_;
  platform::FileSettingsStore store_;
};

std::string Folder() {
  static const std::string folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "calvorn_settings_bench_XXXXXX").string();
    BenchCheck(::mkdtemp(pattern.data()) != nullptr, "a temporary folder");
    return pattern;
  }();
  return folder;
}

QyDisplaySettings Record() {
  QyDisplaySettings settings;
  settings.m_uiWidth = 1280;
  settings.m_uiHeight = 720;
  return settings;
}

// The plain write: temporary file, the bytes, flushed, renamed.
bool PlainWrite(const std::string& path, const std::string& bytes) {
  const std::string temporary = path + ".plain";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const bool written =
      ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) && ::fsync(fd) == 0;
  ::close(fd);
  return written && ::rename(temporary.c_str(), path.c_str()) == 0;
}

void BM_WriteVideoSettings(benchmark::State& state) {
  FilePlatform files(Folder() + "/store");
  platform::CurrentPlatformScope current(files);
  const QyDisplaySettings record = Record();
  BenchCheck(WriteVideoSettings(&record, 2), "the settings are stored");
  // The detail level changes every time, so that every call stores the file
  // (an unchanged file is not written again).
  std::int32_t detail = 2;
  for (auto _ : state) {
    detail ^= 1;
    benchmark::DoNotOptimize(WriteVideoSettings(&record, detail));
  }
}

void BM_PlainWriteAndRename(benchmark::State& state) {
  FilePlatform files(Folder() + "/store");
  std::optional<std::string> bytes = platform::FileSettingsStore::ReadFile(files.file());
  const std::string plain = Folder() + "/plain.conf";
  for (auto _ : state) benchmark::DoNotOptimize(PlainWrite(plain, *bytes));
}

// Both leave the same bytes before anything is timed.
void CheckSameBytes() {
  FilePlatform files(Folder() + "/store");
  platform::CurrentPlatformScope current(files);
  const QyDisplaySettings record = Record();
  BenchCheck(WriteVideoSettings(&record, 2), "the settings are stored");
  const std::optional<std::string> stored = platform::FileSettingsStore::ReadFile(files.file());
  BenchCheck(stored && !stored->empty(), "the settings file holds the values");
  const std::string plain = Folder() + "/plain.conf";
  BenchCheck(PlainWrite(plain, *stored), "the plain write");
  BenchCheckEqual(*platform::FileSettingsStore::ReadFile(plain), *stored, "the bytes written");
}

}  // namespace

BENCHMARK(BM_WriteVideoSettings);
BENCHMARK(BM_PlainWriteAndRename);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  CheckSameBytes();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(Folder());
  return 0;
}
