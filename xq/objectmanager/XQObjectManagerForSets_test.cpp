#include "xq/objectmanager/XQObjectManagerForSets.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/support/ThrowingFatalReporter.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void SetU32(Bytes& bytes, std::size_t offset, std::uint32_t value) {
  if (bytes.size() < offset + 4) bytes.resize(offset + 4, 0);
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

void SetFloat(Bytes& bytes, std::size_t offset, float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, 4);
  SetU32(bytes, offset, bits);
}

// Two cameras: 0 -> 1 and 1 -> 0 share the record at offset 36, 1 -> 1 has
// its own at 40, 0 -> 0 has none.
Bytes TwoCameraTrack() {
  Bytes bytes{'j', 'o', 'v', 'c', 'a', 'm', 't', 'r'};
  SetU32(bytes, 8, 0);
  SetU32(bytes, 12, 0xDEADBEEF);
  SetU32(bytes, 16, 2);
  SetU32(bytes, 20, 0);
  SetU32(bytes, 24, 36 - 24);
  SetU32(bytes, 28, 36 - 28);
  SetU32(bytes, 32, 40 - 32);
  SetFloat(bytes, 36, 0.5f);
  SetFloat(bytes, 40, 2.0f);
  return bytes;
}

TEST(XQObjectManagerForSetsTest, TransitionsAndTheirCodes) {
  XQObjectManagerForSets objects;
  ASSERT_TRUE(objects.LoadCameraTrack(TwoCameraTrack()));
  EXPECT_EQ(objects.GetCameraTransition(0, 0), nullptr);
  ASSERT_NE(objects.GetCameraTransition(0, 1), nullptr);
  EXPECT_EQ(objects.GetCameraTransition(0, 1), objects.GetCameraTransition(1, 0));
  EXPECT_EQ(objects.GetCameraTransition(0, 1)->time, 0.5f);
  EXPECT_EQ(objects.GetCameraTransition(1, 1)->time, 2.0f);
  EXPECT_EQ(objects.GetCameraTransition(-1, 0), nullptr);

  // A shared record packs as its first pair.
  EXPECT_EQ(objects.GetCameraTransitionCode(objects.GetCameraTransition(1, 0)), 0x00001);
  EXPECT_EQ(objects.GetCameraTransitionCode(objects.GetCameraTransition(1, 1)), 0x10001);
  EXPECT_EQ(objects.GetCameraTransitionCode(nullptr), 0);
  EXPECT_EQ(objects.GetCameraTransitionByCode(0x10001), objects.GetCameraTransition(1, 1));
  EXPECT_EQ(objects.GetCameraTransitionByCode(0x10000), objects.GetCameraTransition(0, 1));
  EXPECT_EQ(objects.GetCameraTransitionByCode(0), nullptr);

  ScopedThrowingFatalReporter reporter;
  EXPECT_THROW(objects.GetCameraTransition(2, 0), QyFatalException);
  EXPECT_THROW(objects.GetCameraTransitionByCode(0x20000), QyFatalException);
  EXPECT_THROW(objects.GetCameraTransitionByCode(0x00002), QyFatalException);
  const XQCameraTransitionData stray{};
  EXPECT_THROW(objects.GetCameraTransitionCode(&stray), QyFatalException);
}

TEST(XQObjectManagerForSetsTest, WithoutTrackEveryLookupGivesNone) {
  XQObjectManagerForSets objects;
  EXPECT_FALSE(objects.HasCameraTrack());
  EXPECT_EQ(objects.GetCameraTransition(0, 0), nullptr);
  EXPECT_EQ(objects.GetCameraTransitionByCode(0), nullptr);
}

TEST(XQObjectManagerForSetsTest, MalformedTracksRefused) {
  struct Case {
    const char* what;
    Bytes bytes;
  };
  Bytes badMagic = TwoCameraTrack();
  badMagic[0] = 'x';
  Bytes badVersion = TwoCameraTrack();
  SetU32(badVersion, 8, 1);
  Bytes tooManyCameras = TwoCameraTrack();
  SetU32(tooManyCameras, 16, 32678);
  Bytes tableBeyondEnd = TwoCameraTrack();
  SetU32(tableBeyondEnd, 16, 3);
  Bytes recordBeyondEnd = TwoCameraTrack();
  SetU32(recordBeyondEnd, 32, 41 - 32);
  Bytes hugeDistance = TwoCameraTrack();
  SetU32(hugeDistance, 20, 0xFFFFFFFF);
  Bytes cut = TwoCameraTrack();
  cut.resize(18);
  const Case cases[] = {
      {"empty", {}},
      {"cut in the header", cut},
      {"magic", badMagic},
      {"version", badVersion},
      {"too many cameras", tooManyCameras},
      {"table beyond the end", tableBeyondEnd},
      {"record beyond the end", recordBeyondEnd},
      {"distance beyond the end", hugeDistance},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    XQObjectManagerForSets objects;
    ASSERT_TRUE(objects.LoadCameraTrack(TwoCameraTrack()));
    EXPECT_FALSE(objects.LoadCameraTrack(c.bytes));
    EXPECT_FALSE(objects.HasCameraTrack());
  }
}

}  // namespace
