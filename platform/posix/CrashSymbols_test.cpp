#include "platform/posix/CrashSymbols.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

__attribute__((noinline)) std::size_t UnwindHere(std::uint64_t* frames, std::size_t capacity) {
  return CrashSymbols::UnwindCallingThread(frames, capacity);
}

TEST(CrashSymbolsTest, NamesFunctionsAndLinesOfTheProgram) {
  ASSERT_TRUE(CrashSymbols::Initialise());
  EXPECT_TRUE(CrashSymbols::IsInitialised());
  const auto address = reinterpret_cast<std::uint64_t>(&UnwindHere);

  const char* name = nullptr;
  ASSERT_TRUE(CrashSymbols::SymbolName(address, name));
  EXPECT_NE(std::string(name).find("UnwindHere"), std::string::npos) << name;
  char readable[256];
  ASSERT_TRUE(CrashSymbols::Demangle(name, readable, sizeof readable));
  EXPECT_NE(std::string(readable).find("UnwindHere(unsigned long*, unsigned long)"), std::string::npos)
      << readable;

  const char* file = nullptr;
  int line = 0;
  ASSERT_TRUE(CrashSymbols::SourceLine(address, file, line));
  EXPECT_NE(std::string(file).find("CrashSymbols_test.cpp"), std::string::npos);
  EXPECT_GT(line, 0);

  std::uint64_t frames[64];
  const std::size_t count = UnwindHere(frames, 64);
  ASSERT_GE(count, 2u);
  bool found = false;
  for (std::size_t i = 0; i < count; ++i) {
    const char* frameName = nullptr;
    if (CrashSymbols::SymbolName(frames[i], frameName) &&
        std::string(frameName).find("NamesFunctionsAndLinesOfTheProgram") != std::string::npos) {
      found = true;
    }
  }
  EXPECT_TRUE(found);
  EXPECT_EQ(UnwindHere(frames, 1), 1u);
}

TEST(CrashSymbolsTest, DemanglesOnlyMangledNamesAndCutsLongOnes) {
  char out[16];
  EXPECT_TRUE(CrashSymbols::Demangle("_Z3fooi", out, sizeof out));
  EXPECT_STREQ(out, "foo(int)");
  EXPECT_FALSE(CrashSymbols::Demangle("main", out, sizeof out));
  EXPECT_FALSE(CrashSymbols::Demangle("?Func@@YAXXZ", out, sizeof out));
  char tiny[5];
  EXPECT_TRUE(CrashSymbols::Demangle("_Z3fooi", tiny, sizeof tiny));
  EXPECT_STREQ(tiny, "foo(");
}

}  // namespace
}  // namespace platform
