/*
 * Places a readable page directly before an inaccessible one, so reads can be tried exactly up to
 * the boundary and across it. Bad ranges must come back as false; a fault would end the test
 * program.
 */
#include "platform/posix/SafeMemory.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

namespace platform {
namespace {

TEST(SafeMemoryTest, ReadsMappedBytesAndRefusesUnmappedOnes) {
  const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  auto* block =
      static_cast<char*>(mmap(nullptr, page * 2, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(block, MAP_FAILED);
  // The second page stays reserved but unreadable, so no other mapping can make the byte after the
  // boundary readable.
  ASSERT_EQ(mprotect(block + page, page, PROT_NONE), 0);
  // Eight bytes that end where the page does: no terminator.
  // NOLINTNEXTLINE(bugprone-not-null-terminated-result)
  std::memcpy(block + page - 8, "ABCDEFGH", 8);
  const auto address = reinterpret_cast<std::uint64_t>(block);

  char out[16] = {};
  EXPECT_TRUE(SafeMemory::Read(address + page - 8, out, 8));
  EXPECT_EQ(std::memcmp(out, "ABCDEFGH", 8), 0);
  // One byte past the readable page fails the whole read.
  EXPECT_FALSE(SafeMemory::Read(address + page - 8, out, 9));
  EXPECT_FALSE(SafeMemory::Read(address + page, out, 1));
  EXPECT_FALSE(SafeMemory::Read(0, out, 8));
  // The address plus 8 wraps around zero, which is refused before any system call.
  EXPECT_FALSE(SafeMemory::Read(~std::uint64_t{0} - 2, out, 8));
  // A read of no bytes succeeds whatever the address.
  EXPECT_TRUE(SafeMemory::Read(0, out, 0));

  SafeMemory::Prepare();
  // Preparing the pipe must not disturb ordinary reads.
  EXPECT_TRUE(SafeMemory::Read(address + page - 8, out, 8));
  munmap(block, page * 2);
}

}  // namespace
}  // namespace platform
