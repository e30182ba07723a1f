/*
 * Checks that integer fields truncate toward zero and saturate, that a float field keeps its
 * value, and that the first index past the record is refused.
 */
#include "xq/audio/XQAudioReverbProperties.h"

#include <gtest/gtest.h>

#include "tests/support/ThrowingFatalReporter.h"

TEST(XQAudioReverbPropertiesTest, FieldsOutsideTheRecordAreRefused) {
  ScopedThrowingFatalReporter reporter;
  XQAudioReverbProperties record;
  EXPECT_TRUE(record.SetField(0, -2.9f));
  EXPECT_TRUE(record.SetField(7, 1e12f));
  EXPECT_TRUE(record.SetField(11, 0.25f));
  EXPECT_EQ(record.field0, -2);
  EXPECT_EQ(record.field7, 2147483647);
  EXPECT_EQ(record.field11, 0.25f);
  EXPECT_EQ(QyFatalTextOf([&] { record.SetField(12, 1.0f); }), "Assert failure: (false)");
}
