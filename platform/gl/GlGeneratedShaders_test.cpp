/*
 * Checks how a register range merges the runs added to it: a table row adds its runs in order to a
 * fresh range, and what the range then holds is compared with the expected list and with its
 * emptiness.
 */
#include "platform/gl/GlGeneratedShaders.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace platform {
namespace {

using Runs = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

// Slots past `count` may hold leftovers of earlier merges, so they are not read.
Runs RunsOf(const GlRegisterRange& range) {
  Runs runs;
  for (std::uint32_t i = 0; i < range.count; ++i) runs.emplace_back(range.runs[i].first, range.runs[i].end);
  return runs;
}

TEST(GlRegisterRangeTest, KeepsApartRunsApartAndJoinsTheClosestPastFour) {
  struct Case {
    const char* what;
    Runs added;
    Runs expected;
  } cases[] = {
      {"nothing", {}, {}},
      {"an empty add", {{5, 5}}, {}},
      {"two apart", {{6, 10}, {0, 4}}, {{0, 4}, {6, 10}}},
      {"the gap filled", {{0, 4}, {6, 10}, {4, 6}}, {{0, 10}}},
      {"touching", {{0, 4}, {4, 8}}, {{0, 8}}},
      {"overlapping two", {{0, 4}, {8, 12}, {20, 24}, {2, 10}}, {{0, 12}, {20, 24}}},
      {"inside one", {{0, 10}, {3, 4}}, {{0, 10}}},
      {"a fifth joins the closest pair",
       {{0, 1}, {10, 11}, {20, 21}, {100, 101}, {22, 23}},
       {{0, 1}, {10, 11}, {20, 23}, {100, 101}}},
      {"the whole file", {{0, 256}, {7, 9}}, {{0, 256}}},
  };
  // In the row with a fifth run the gaps are 9, 9, 1 and 77, so [20, 21) and [22, 23) join.
  for (const Case& c : cases) {
    GlRegisterRange range;
    for (const auto& [from, to] : c.added) range.Add(from, to);
    EXPECT_EQ(RunsOf(range), c.expected) << c.what;
    EXPECT_EQ(range.Empty(), c.expected.empty()) << c.what;
  }
}

}  // namespace
}  // namespace platform
