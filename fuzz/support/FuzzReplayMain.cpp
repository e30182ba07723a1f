// The replay program of a fuzz target: the target's entry function under an
// ordinary main, for the test build (GCC and the sanitizers, no libFuzzer).
//
//   <target>_replay [FILE|FOLDER]...       every seed, then every file named
//                                          (a folder: each file in it, in name order)
//   <target>_replay --write-seeds FOLDER   writes the seeds as files and ends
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

#include "fuzz/support/FuzzSeeds.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
// Targets that have seeds define it; the others leave it null.
__attribute__((weak)) std::vector<FuzzSeed> FuzzSeeds();

namespace {

void RunOne(const std::vector<std::uint8_t>& bytes) {
  const std::unique_ptr<std::uint8_t[]> copy(new std::uint8_t[bytes.size() ? bytes.size() : 1]);
  if (!bytes.empty()) std::memcpy(copy.get(), bytes.data(), bytes.size());
  LLVMFuzzerTestOneInput(copy.get(), bytes.size());
}

bool ReadFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

std::vector<FuzzSeed> Seeds() {
  return FuzzSeeds ? FuzzSeeds() : std::vector<FuzzSeed>{};
}

}  // namespace

int main(int argc, char** argv) {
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
