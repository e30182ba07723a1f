// The replay program of the fuzz targets: each target's entry function under
// an ordinary main, for the test build (GCC and the sanitizers, no
// libFuzzer). One program holds every target (fuzz/CMakeLists.txt), which
// saves a link of the whole game per target.
//
//   calvorn_fuzz_replay TARGET [FILE|FOLDER]...      every seed, then every file named
//                                                    (a folder: each file in it, in name order)
//   calvorn_fuzz_replay TARGET --write-seeds FOLDER  writes the seeds as files and ends
//
// Each input is passed in a heap block of its exact size, so that a read
// past its end is caught. A sanitizer report or a failed check ends the
// program; otherwise it ends with 0. A missing folder is no error (a target
// with no past failures has no regression folder).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/support/FuzzReplayTargets.h"
#include "fuzz/support/FuzzSeeds.h"

namespace {

const FuzzReplayTarget* g_target = nullptr;

void RunOne(const std::vector<std::uint8_t>& bytes) {
  const std::unique_ptr<std::uint8_t[]> copy(new std::uint8_t[bytes.size() ? bytes.size() : 1]);
  if (!bytes.empty()) std::memcpy(copy.get(), bytes.data(), bytes.size());
  g_target->entry(copy.get(), bytes.size());
}

bool ReadFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

std::vector<FuzzSeed> Seeds() {
  return g_target->seeds ? g_target->seeds() : std::vector<FuzzSeed>{};
}

const FuzzReplayTarget* FindTarget(const char* name) {
  for (std::size_t i = 0; i < kFuzzReplayTargetCount; ++i)
    if (std::strcmp(kFuzzReplayTargets[i].name, name) == 0) return &kFuzzReplayTargets[i];
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  g_target = argc >= 2 ? FindTarget(argv[1]) : nullptr;
  if (g_target == nullptr) {
    std::fprintf(stderr,
                 "usage: %s TARGET [FILE|FOLDER]... | TARGET --write-seeds FOLDER\ntargets:", argv[0]);
    for (std::size_t i = 0; i < kFuzzReplayTargetCount; ++i)
      std::fprintf(stderr, " %s", kFuzzReplayTargets[i].name);
    std::fprintf(stderr, "\n");
    return 2;
  }
  // The target's own arguments follow its name.
  --argc;
  ++argv;
  if (argc == 3 && std::strcmp(argv[1], "--write-seeds") == 0) {
    const std::filesystem::path folder(argv[2]);
    std::filesystem::create_directories(folder);
    const std::vector<FuzzSeed> seeds = Seeds();
    for (const FuzzSeed& seed : seeds) {
      std::ofstream out(folder / seed.name, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(seed.bytes.data()),
                static_cast<std::streamsize>(seed.bytes.size()));
      if (!out) {
        std::fprintf(stderr, "cannot write %s\n", (folder / seed.name).c_str());
        return 1;
      }
    }
    std::printf("wrote %zu seeds to %s\n", seeds.size(), folder.c_str());
    return 0;
  }

  std::size_t seedCount = 0;
  for (const FuzzSeed& seed : Seeds()) {
    std::printf("seed %s\n", seed.name.c_str());
    std::fflush(stdout);
    RunOne(seed.bytes);
    ++seedCount;
  }
  RunOne({});
  std::size_t fileCount = 0;
  for (int i = 1; i < argc; ++i) {
    const std::filesystem::path path(argv[i]);
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_directory(path)) {
      for (const auto& entry : std::filesystem::directory_iterator(path))
        if (entry.is_regular_file()) files.push_back(entry.path());
      std::sort(files.begin(), files.end());
    } else if (std::filesystem::exists(path)) {
      files.push_back(path);
    }
    for (const auto& file : files) {
      std::vector<std::uint8_t> bytes;
      if (!ReadFile(file, bytes)) {
        std::fprintf(stderr, "cannot read %s\n", file.c_str());
        return 1;
      }
      std::printf("file %s\n", file.c_str());
      std::fflush(stdout);
      RunOne(bytes);
      ++fileCount;
    }
  }
  std::printf("replayed %zu seeds, the empty input and %zu files\n", seedCount, fileCount);
  return 0;
}
