/*
 * Feeds hand-written mapping lists through an in-memory file to check parsing, grouping and
 * lookup, then reads the real list of the test process. Each test uses its own table, and the file
 * can be closed once Read returns because the table keeps copies of the paths.
 */
#include "platform/posix/ProcessModules.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <string>

#include "platform/posix/ProcessInfo.h"

namespace platform {
namespace {

// A descriptor holding `text`, read from its start.
int TextFile(const std::string& text) {
  const int fd = memfd_create("maps", MFD_CLOEXEC);
  if (fd < 0) return -1;
  if (write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return -1;
  // Writing leaves the position at the end; without the rewind, Read would find no data and give
  // an empty table. The caller closes the descriptor.
  lseek(fd, 0, SEEK_SET);
  return fd;
}

TEST(ProcessModulesTest, GroupsTheMappingsOfEachFileIntoModules) {
  // The three program lines must merge into one module. The other lines cover mappings without a
  // file, a path with blanks, the kernel's code page, an unparsable line and a last line with no
  // line feed.
  const std::string maps =
      "55d0c0a00000-55d0c0a02000 r--p 00000000 08:01 1234    /opt/game/calvorn\n"
      "55d0c0a02000-55d0c0a10000 r-xp 00002000 08:01 1234    /opt/game/calvorn\n"
      "55d0c0a10000-55d0c0a12000 rw-p 00010000 08:01 1234    /opt/game/calvorn\n"
      "55d0c1000000-55d0c1100000 rw-p 00000000 00:00 0       [heap]\n"
      "7f0000000000-7f0000001000 rw-p 00000000 00:00 0 \n"
      "7f0000100000-7f0000180000 r-xp 00028000 08:01 99      /usr/lib/lib with blank.so (deleted)\n"
      "7ffd00000000-7ffd00021000 rw-p 00000000 00:00 0       [stack]\n"
      "7ffd00100000-7ffd00102000 r-xp 00000000 00:00 0       [vdso]\n"
      "garbage line\n"
      "7ffe00000000-7ffe00001000 r-xp 00000000 08:01 5       /last/without/line/feed";
  const int fd = TextFile(maps);
  ASSERT_GE(fd, 0);
  ProcessModules modules;
  ASSERT_TRUE(modules.Read(fd));
  close(fd);
  // The four are the program, the library, [vdso] and the last file.
  EXPECT_EQ(modules.GetModuleCount(), 4u);

  ProcessModules::Module module;
  ASSERT_TRUE(modules.Find(0x55d0c0a05123, module));
  EXPECT_STREQ(module.path, "/opt/game/calvorn");
  EXPECT_EQ(module.base, 0x55d0c0a00000u);
  // This is the last byte of the third mapping; the end address itself, 0x55d0c0a12000, is
  // excluded and checked below.
  ASSERT_TRUE(modules.Find(0x55d0c0a11fff, module));
  EXPECT_STREQ(module.path, "/opt/game/calvorn");
  ASSERT_TRUE(modules.Find(0x7f0000100010, module));
  EXPECT_STREQ(module.path, "/usr/lib/lib with blank.so (deleted)");
  // The library's mapping begins at file offset 0x28000, so its base lies that far below the
  // start, at 0x7f00000d8000, which no listed mapping covers.
  EXPECT_EQ(module.base, 0x7f0000100000u - 0x28000u);
  ASSERT_TRUE(modules.Find(0x7ffd00100000, module));
  EXPECT_STREQ(module.path, "[vdso]");
  ASSERT_TRUE(modules.Find(0x7ffe00000000, module));
  EXPECT_STREQ(module.path, "/last/without/line/feed");

  EXPECT_FALSE(modules.Find(0x55d0c1000010, module));  // heap
  EXPECT_FALSE(modules.Find(0x7f0000000010, module));  // anonymous
  EXPECT_FALSE(modules.Find(0x55d0c0a12000, module));  // just past the program
  EXPECT_FALSE(modules.Find(0, module));
}

TEST(ProcessModulesTest, OverlongLinesAndEmptyListsAreHarmless) {
  // The first line exceeds the 4,352-byte line buffer and spans several read chunks. It must be
  // dropped whole, and the next line must still parse from its own beginning.
  const std::string maps = "55d0c0a00000-55d0c0a02000 r--p 00000000 08:01 1234    /" +
                           std::string(20000, 'x') +
                           "\n7f0000100000-7f0000180000 r-xp 00000000 08:01 99      /usr/lib/libz.so\n";
  const int fd = TextFile(maps);
  ASSERT_GE(fd, 0);
  ProcessModules modules;
  ASSERT_TRUE(modules.Read(fd));
  close(fd);
  ProcessModules::Module module;
  EXPECT_FALSE(modules.Find(0x55d0c0a00010, module));
  EXPECT_TRUE(modules.Find(0x7f0000100010, module));

  const int empty = TextFile("");
  // Reading into the same table again must remove the module found before.
  ASSERT_TRUE(modules.Read(empty));
  close(empty);
  EXPECT_EQ(modules.GetModuleCount(), 0u);
  EXPECT_FALSE(modules.Read(-1));
}

TEST(ProcessModulesTest, FindsTheRunningProgramInItsOwnList) {
  ProcessModules modules;
  ASSERT_TRUE(modules.ReadSelf());
  ProcessModules::Module module;
  // The address of a function in this test lies in the program's own code, so the module found
  // must be the running executable.
  ASSERT_TRUE(modules.Find(reinterpret_cast<std::uint64_t>(&TextFile), module));
  EXPECT_EQ(std::string(module.path), ProcessInfo::ProgramPath());
  EXPECT_LE(module.base, reinterpret_cast<std::uint64_t>(&TextFile));
}

}  // namespace
}  // namespace platform
