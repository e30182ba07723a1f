/*
 * Checks the camera type table through the public queries, one row per type, and the assertion for
 * types outside it. The expected masks and offsets are written out again here rather than read
 * from the table, so an accidental change to the table shows up as a failure.
 */
#include "xq/objectmanager/XQSetDataFile.h"

#include <gtest/gtest.h>

#include "tests/support/ThrowingFatalReporter.h"
#include "xq/objectmanager/XQSetImage.h"

namespace {

TEST(XQSetDataFileTest, EachTypesFieldsAreFoundAtTheirOffsets) {
  const struct {
    std::uint32_t type;
    std::uint32_t mask;
    int rail, orientation, limits;  // offsets, -1 for none
  } rows[] = {
      {0, 0x0, -1, -1, -1}, {1, 0x2, -1, 20, -1}, {2, 0x0, -1, -1, -1}, {3, 0x3, 32, 20, -1},
      {4, 0x1, 20, -1, -1}, {5, 0x4, -1, -1, 20}, {6, 0x5, 20, -1, 28},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.type);
    XQSetCamera camera;
    // Only the type is set, because presence depends on it alone and not on the field values.
    camera.sd.type = row.type;
    EXPECT_EQ(XQSetDataFile::GetCameraInfoMask(static_cast<std::int32_t>(row.type)), row.mask);
    const int expected[3] = {row.rail, row.orientation, row.limits};
    for (int bit = 0; bit < 3; ++bit) {
      const std::optional<std::uint32_t> at = XQSetDataFile::FindCameraField(camera, bit);
      // An absent field is mapped to -1 to match the rows, since 0 is what the table itself stores
      // for absence.
      EXPECT_EQ(at ? static_cast<int>(*at) : -1, expected[bit]) << "bit " << bit;
    }
    std::uint32_t guide = 0;
    std::uint32_t rail = 0;
    EXPECT_EQ(XQSetDataFile::FindCameraRail(camera, guide, rail), row.rail >= 0);
    EXPECT_EQ(XQSetDataFile::FindCameraOrientation(camera) != nullptr, row.orientation >= 0);
    EXPECT_EQ(XQSetDataFile::FindCameraLimits(camera) != nullptr, row.limits >= 0);
  }
}

TEST(XQSetDataFileTest, ATypeOutsideTheTableFailsTheAssertion) {
  ScopedThrowingFatalReporter reporter;
  // 7 is the first value past the table and -1 the first below it.
  EXPECT_EQ(QyFatalTextOf([] { XQSetDataFile::GetCameraInfoMask(7); }),
            "Assert failure: (type>=0&&type<g_numCameraInfos)");
  EXPECT_EQ(QyFatalTextOf([] { XQSetDataFile::GetCameraInfoMask(-1); }),
            "Assert failure: (type>=0&&type<g_numCameraInfos)");
}

}  // namespace
