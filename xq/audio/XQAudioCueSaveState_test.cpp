/*
 * Checks that the saved music state survives a round trip unchanged, that reading insists on the
 * exact size, and that a single evaluator record keeps its layout. Bytes from the builder are the
 * reference for the first two; the record test makes its own pattern.
 */
#include "xq/audio/XQAudioCueSaveState.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "tests/support/MusicStateBuilder.h"
#include "xq/util/XQHashStr.h"

namespace {

TEST(XQAudioCueSaveStateTest, ReadsAndWritesTheRecordByteForByte) {
  // Slot 9 of layer 1 starts at byte 8 + 19 * 36 = 692, so a wrong record size or swapped loops
  // would miss it.
  const std::vector<std::uint8_t> bytes = MusicStateBuilder("theme", 0)
                                              .Evaluator(0, 0, 2, 0.75f, "door", 1, 3.0f)
                                              .Evaluator(1, 9, 1, 0.5f, "", 0, 0.0f, 12.5f)
                                              .Bytes();
  ASSERT_EQ(bytes.size(), XQAudioCueSaveState::kSize);
  const auto state = XQAudioCueSaveState::Read(bytes);
  ASSERT_TRUE(state.has_value());
  EXPECT_EQ(state->nameHash, XQHashStr::Hash("theme"));
  EXPECT_EQ(state->cueType, 0);
  const XQAudioGainEvaluatorRecord& first = state->records[0][0];
  EXPECT_EQ(first.GetType(), 2);
  EXPECT_EQ(first.GetGain(), 0.75f);
  EXPECT_EQ(first.GetParameter1(), 3.0f);
  std::uint32_t hash = 0;
  first.GetNameHash(hash);
  EXPECT_EQ(hash, XQHashStr::Hash("door"));
  EXPECT_EQ(first.GetEnabled(), 1);
  EXPECT_EQ(state->records[1][9].GetParameter4(), 12.5f);
  EXPECT_EQ(state->records[1][9].GetEnabled(), 0);
  EXPECT_EQ(state->records[3][0].GetType(), -1);
  EXPECT_EQ(state->GetUsedLayerCount(), 2);

  std::array<std::uint8_t, XQAudioCueSaveState::kSize> written{};
  state->Write(written);
  EXPECT_EQ(std::vector<std::uint8_t>(written.begin(), written.end()), bytes);
}

TEST(XQAudioCueSaveStateTest, RefusesOtherSizes) {
  // Includes both neighbours of the full size, 1447 and 1449: a longer buffer is refused, not cut.
  for (std::size_t size :
       {std::size_t{0}, std::size_t{8}, XQAudioCueSaveState::kSize - 1, XQAudioCueSaveState::kSize + 1}) {
    EXPECT_FALSE(XQAudioCueSaveState::Read(MusicStateBuilder("x", 1).Resize(size).Bytes()).has_value())
        << size;
  }
  EXPECT_EQ(XQAudioCueSaveState::Read(MusicStateBuilder("x", 1).Bytes())->GetUsedLayerCount(), 0);
}

TEST(XQAudioCueSaveStateTest, EvaluatorRecordKeepsItsReservedWordAndFieldOrder) {
  std::array<std::uint8_t, XQAudioGainEvaluatorRecord::kSize> bytes{};
  // The bytes all differ, rising to 35 * 7 + 1 = 246 without wrapping, so a misplaced field shows.
  // The first four are 01 08 0F 16, read as 0x160F0801; the enabled word comes from bytes 32 to
  // 35.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 1);
  const XQAudioGainEvaluatorRecord record = XQAudioGainEvaluatorRecord::Read(bytes);
  EXPECT_EQ(record.GetType(), 0x160F0801);
  EXPECT_EQ(record.GetEnabled(), static_cast<std::int32_t>(0xF6EFE8E1u));
  std::array<std::uint8_t, XQAudioGainEvaluatorRecord::kSize> again{};
  record.Write(again);
  EXPECT_EQ(again, bytes);
  XQAudioGainEvaluatorRecord zero;
  zero.Write(again);
  EXPECT_EQ(again, (std::array<std::uint8_t, XQAudioGainEvaluatorRecord::kSize>{}));
}

}  // namespace
