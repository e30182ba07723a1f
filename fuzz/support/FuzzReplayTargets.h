#pragma once
// The fuzz targets of the replay program (support/FuzzReplayMain.cpp). The
// build writes the table: each target's source is compiled with its entry
// function and its seeds renamed after the target.

#include <cstddef>
#include <cstdint>
#include <vector>

struct FuzzSeed;

struct FuzzReplayTarget {
  const char* name;
  int (*entry)(const std::uint8_t* data, std::size_t size);
  /// Null for a target without seeds.
  std::vector<FuzzSeed> (*seeds)();
};

extern const FuzzReplayTarget kFuzzReplayTargets[];
extern const std::size_t kFuzzReplayTargetCount;
