/*
 * Checks that the byte buffer holds its own copy of what it is given, whether the source is a
 * literal, part of its own block, another buffer or a stream's written bytes, and that freeing it
 * leaves null data.
 */
#include "xq/storage/XQByteBuffer.h"

#include <gtest/gtest.h>

#include <cstring>

#include "xq/storage/XQStreamGrowableMemory.h"

namespace {

TEST(XQByteBufferTest, AssignCopiesAndOwnsTheBytes) {
  XQByteBuffer buffer;
  EXPECT_EQ(buffer.GetData(), nullptr);
  EXPECT_EQ(buffer.GetSize(), 0u);
  buffer.Assign("hello", 5);
  ASSERT_EQ(buffer.GetSize(), 5u);
  EXPECT_EQ(std::memcmp(buffer.GetData(), "hello", 5), 0);
  buffer.Assign(buffer.GetData() + 1, 3);  // from its own block
  EXPECT_EQ(std::memcmp(buffer.GetData(), "ell", 3), 0);
  XQByteBuffer copy(buffer);
  const XQByteBuffer& self = copy;
  copy = self;
  EXPECT_NE(copy.GetData(), buffer.GetData());
  EXPECT_EQ(std::memcmp(copy.GetData(), "ell", 3), 0);
  EXPECT_NE(buffer.Assign(nullptr, 8), nullptr);
  EXPECT_EQ(buffer.GetSize(), 8u);
  EXPECT_EQ(buffer.Assign("x", 0), nullptr);
  EXPECT_EQ(buffer.GetSize(), 0u);
  copy.Free();
  EXPECT_EQ(copy.GetData(), nullptr);
}

TEST(XQByteBufferTest, AssignsFromGrowableStream) {
  XQStreamGrowableMemory stream;
  // The value goes out low byte first as 01 02 03 04, so byte 0 reads 1 and byte 3 reads 4.
  stream.WriteInt32(0x04030201);
  XQByteBuffer buffer;
  buffer.AssignFromStream(stream);
  ASSERT_EQ(buffer.GetSize(), 4u);
  EXPECT_EQ(buffer.GetData()[0], 1);
  EXPECT_EQ(buffer.GetData()[3], 4);
}

}  // namespace
