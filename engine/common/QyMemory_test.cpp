/*
 * Checks that two zero-byte requests give distinct non-null blocks, that a 100-byte block can be
 * filled, and that null can be freed.
 */
#include "engine/common/QyMemory.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(QyMemoryTest, MallocGivesUsableBlocksEvenForZeroBytes) {
  void* zero = QyMalloc(0);
  void* other = QyMalloc(0, 0xFFFFFFFFu);
  EXPECT_NE(zero, nullptr);
  EXPECT_NE(zero, other);
  auto* block = static_cast<char*>(QyMalloc(100));
  std::memset(block, 1, 100);
  QyMemTag(1, __FILE__, __LINE__);
  QyFree(block);
  QyFree(zero);
  QyFree(other);
  QyFree(nullptr);
}

}  // namespace
