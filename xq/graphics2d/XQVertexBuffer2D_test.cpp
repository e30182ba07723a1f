/*
 * Tests the vertex array through its setters and the raw vertex pointer. The cases cover the
 * default colour, the packing of colour and alpha, copying, emptying, the depth formula and
 * indices outside the array.
 */
#include "xq/graphics2d/XQVertexBuffer2D.h"

#include <gtest/gtest.h>

#include "tests/support/ThrowingFatalReporter.h"

namespace {

TEST(XQVertexBuffer2DTest, VerticesStartOpaqueBlackAndTakeTheirValues) {
  XQVertexBuffer2D buffer;
  buffer.SetVertexCount(3);
  ASSERT_EQ(buffer.GetVertexCount(), 3);
  EXPECT_EQ(buffer.GetVertices()[2].colour, 0xFF000000u);

  buffer.SetVertexPosition(1, 10.0f, 20.0f, 0.5f);
  buffer.SetVertexColour(1, XQColour(0x11, 0x22, 0x33, 0x44));
  // Overwrites the alpha of 0x44 set just above, so the packed colour is expected as 0x80112233.
  buffer.SetVertexAlpha(1, 0x80);
  buffer.SetVertexUV(1, 0.25f, 0.75f);
  const XQVertex2D& v = buffer.GetVertices()[1];
  EXPECT_EQ(v.x, 10.0f);
  EXPECT_EQ(v.y, 20.0f);
  EXPECT_FLOAT_EQ(v.depth, 0.5f * 999.99f + 0.01f);
  EXPECT_EQ(v.colour, 0x80112233u);
  EXPECT_EQ(v.u, 0.25f);
  EXPECT_EQ(v.v, 0.75f);

  XQVertexBuffer2D copy;
  copy.CopyFrom(buffer);
  ASSERT_EQ(copy.GetVertexCount(), 3);
  EXPECT_EQ(copy.GetVertices()[1].colour, 0x80112233u);

  buffer.SetVertexCount(0);
  EXPECT_EQ(buffer.GetVertexCount(), 0);
  // A count of 0 leaves no array at all, so the pointer is null.
  EXPECT_EQ(buffer.GetVertices(), nullptr);
}

TEST(XQVertexBuffer2DTest, DepthIsClampedIntoTheScreenRange) {
  XQVertexBuffer2D buffer;
  buffer.SetVertexCount(1);
  struct Case {
    float z;
    float stored;
  };
  // 1.5 is cut to 1 and stored as 999.99 + 0.01 = 1000; -1 is cut to 0 and stored as 0.01.
  for (const Case& c : {Case{1.5f, 1000.0f}, Case{-1.0f, 0.01f}, Case{0.0f, 0.01f}, Case{1.0f, 1000.0f}}) {
    buffer.SetVertexDepth(0, c.z);
    EXPECT_FLOAT_EQ(buffer.GetVertices()[0].depth, c.stored) << c.z;
  }
}

TEST(XQVertexBuffer2DTest, AnIndexOutsideTheArrayIsReportedAndChangesNothing) {
  XQVertexBuffer2D buffer;
  buffer.SetVertexCount(4);
  // 4 is the first index past the end; -1 needs the lower bound check.
  for (const int i : {4, -1, 1000}) {
    EXPECT_EQ(QyFatalTextOf([&] { buffer.SetVertexColour(i, XQColour(1, 2, 3, 4)); }),
              "Assert failure: (i < m_nVertices)")
        << i;
  }
  // With a reporter that returns, the write is skipped.
  QyFatalReporter previous = QySetFatalReporter([](const char*, int, const char*) {});
  buffer.SetVertexPosition(4, 1.0f, 2.0f, 0.0f);
  // Started at 7 so that the expected zeros must have been written by the call.
  float x = 7.0f;
  float y = 7.0f;
  buffer.GetVertexPosition(9, x, y);
  QySetFatalReporter(previous);
  EXPECT_EQ(x, 0.0f);
  EXPECT_EQ(y, 0.0f);
}

}  // namespace
