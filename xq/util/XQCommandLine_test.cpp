/*
 * Parses texts and command files and compares the stored arguments or the fatal message that ended
 * the parse. The fixture gives each test its own folder of command files and a fake platform that
 * counts the files it creates, which shows how much reading a text caused. FatalOf turns a parse
 * into its message so that failures can be listed in tables. Since one command line may exist at a
 * time, each one must be gone before the next is made, except where that rule itself is tested.
 */
#include "xq/util/XQCommandLine.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/common/QyFatal.h"
#include "tests/support/FakeXQFiles.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/storage/XQFile.h"

namespace {

// Command files live in a fresh folder that is the default path prefix.
class XQCommandLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep tests that run at the same time out of each other's
    // folders.
    m_folder = std::filesystem::temp_directory_path() /
               ("xq_command_line_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(m_folder);
    XQFile::SetDefaultPathPrefix((m_folder.string() + "/").c_str());
  }
  void TearDown() override { std::filesystem::remove_all(m_folder); }

  void WriteFile(const std::string& name, const std::string& contents) {
    std::ofstream(m_folder / name, std::ios::binary) << contents;
  }

  // The fatal message of parsing `text`, or "" when it parsed.
  std::string FatalOf(const char* text) {
    ScopedThrowingFatalReporter reporter;
    try {
      // The object dies at the end of the try block, which frees the single slot for the next
      // call. When parsing throws, the constructor frees it itself.
      XQCommandLine commandLine(&m_platform, text);
    } catch (const QyFatalException& e) {
      return e.what();
    }
    return "";
  }

  FakeXQPlatform m_platform;
  std::filesystem::path m_folder;
};

TEST_F(XQCommandLineTest, SplitsSwitchesAndPositionalArguments) {
  struct Case {
    const char* text;
    // A null name marks a positional argument, and a null value marks a switch without '='.
    std::vector<std::pair<const char*, const char*>> arguments;  // name, value
  } cases[] = {
      {"", {}},
      {" \t\r\n\v\f ", {}},
      {"-x= -y", {{"-x", ""}, {"-y", nullptr}}},
      {"-a=b=c file", {{"-a", "b=c"}, {nullptr, "file"}}},
      {"\"-dataroot=C:\\My Data\" pos", {{"-dataroot", "C:\\My Data"}, {nullptr, "pos"}}},
      {"ab\"cd ef\"", {{nullptr, "ab\"cd"}, {nullptr, "ef\""}}},  // a quote inside is ordinary
      {"\"a b\"c", {{nullptr, "a b"}, {nullptr, "c"}}},           // behind a closing quote: a new token
      {"\"\" x \"\"", {{nullptr, "x"}}},                          // empty tokens are dropped
      {"\"-open=runs to the end", {{"-open", "runs to the end"}}},
      {"=x", {{nullptr, "=x"}}},
  };
  for (const Case& c : cases) {
    XQCommandLine commandLine(&m_platform, c.text);
    ASSERT_EQ(commandLine.GetNumArgs(), c.arguments.size()) << c.text;
    for (std::uint32_t i = 0; i < c.arguments.size(); ++i) {
      const auto& [name, value] = c.arguments[i];
      // EXPECT_STREQ takes two nulls as equal but tells null from an empty string, so -x= and -y
      // can't be confused.
      EXPECT_STREQ(commandLine.GetArgName(i), name) << c.text;
      EXPECT_STREQ(commandLine.GetArgValue(i), value) << c.text;
    }
  }
}

TEST_F(XQCommandLineTest, QueriesAreExactAndTellValuelessSwitchesFromAbsentOnes) {
  XQCommandLine commandLine(&m_platform, "-DataRoot=x -fullscreen -empty=");
  EXPECT_TRUE(commandLine.HasSwitch("-DataRoot"));
  EXPECT_FALSE(commandLine.HasSwitch("-dataroot"));
  EXPECT_FALSE(commandLine.HasSwitch("DataRoot"));
  EXPECT_STREQ(commandLine.GetSwitchValue("-DataRoot"), "x");
  EXPECT_TRUE(commandLine.HasSwitch("-fullscreen"));
  // The switch is present but has no '=', so the value is null just as for an absent one;
  // HasSwitch tells the two apart.
  EXPECT_EQ(commandLine.GetSwitchValue("-fullscreen"), nullptr);
  EXPECT_EQ(commandLine.GetSwitchValue("-absent"), nullptr);
  EXPECT_STREQ(commandLine.GetSwitchValue("-empty"), "");
}

TEST_F(XQCommandLineTest, MalformedArgumentsAreFatal) {
  // The '-' counts towards the length: 1 + 1022 is the longest name accepted, and one more
  // character is fatal.
  const std::string name1023 = "-" + std::string(1022, 'n');
  const std::string name1024 = "-" + std::string(1023, 'n');
  struct Case {
    std::string text;
    std::string message;
  } cases[] = {
      {"-language=french -language=german", "Switch [-language] already found on command line"},
      {"-=x", "Zero-length switch found before separator in [-=x]"},
      {"pos=1", "Found separator in non-switch argument [pos=1]"},
      {name1024 + "=v", "Switch is too long in argument [" + name1024 + "=v]"},
      {name1023 + "=v", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FatalOf(c.text.c_str()), c.message) << c.text.substr(0, 40);
}

TEST_F(XQCommandLineTest, LongCommandLinesAreKeptWhole) {
  std::string text;
  for (int i = 0; i < 3000; ++i) text += "-s" + std::to_string(i) + "=" + std::to_string(i * 7) + " ";
  text += "\"" + std::string(5000, 'q') + "\"";
  XQCommandLine commandLine(&m_platform, text.c_str());
  EXPECT_EQ(commandLine.GetNumArgs(), 3001u);
  // 2999 * 7 = 20993. The quoted argument behind the 3,000 switches has index 3000.
  EXPECT_STREQ(commandLine.GetSwitchValue("-s2999"), "20993");
  EXPECT_EQ(std::string(commandLine.GetArgValue(3000)), std::string(5000, 'q'));
}

TEST_F(XQCommandLineTest, CommandFilesAreReadInPlaceDepthFirst) {
  // Mixes line ends, a tab and repeated spaces as separators. Quotes don't group in a file, so "q
  // r" becomes two arguments that keep their quote characters.
  WriteFile("outer.txt", "-a=1\n-b\r\n  pos\t@inner.txt \"q r\" -e");
  // The name is written with a backslash while the file is made with a forward slash, so finding
  // -d=4 shows that both spellings reach it.
  WriteFile("inner.txt", "-c=3\n@sub\\leaf.txt");
  std::filesystem::create_directories(m_folder / "sub");
  WriteFile("sub/leaf.txt", "-d=4");
  XQCommandLine commandLine(&m_platform, "-first @outer.txt -last");
  // The nested arguments -c and -d stand between pos and the rest of outer.txt, and -last follows
  // the whole file.
  const std::vector<std::pair<const char*, const char*>> expected = {
      {"-first", nullptr}, {"-a", "1"},      {"-b", nullptr},  {nullptr, "pos"}, {"-c", "3"},
      {"-d", "4"},         {nullptr, "\"q"}, {nullptr, "r\""}, {"-e", nullptr},  {"-last", nullptr}};
  ASSERT_EQ(commandLine.GetNumArgs(), expected.size());
  for (std::uint32_t i = 0; i < expected.size(); ++i) {
    EXPECT_STREQ(commandLine.GetArgName(i), expected[i].first) << i;
    EXPECT_STREQ(commandLine.GetArgValue(i), expected[i].second) << i;
  }
  // Outer, inner and leaf are created once each.
  EXPECT_EQ(m_platform.FilesCreated(), 3);
}

TEST_F(XQCommandLineTest, CommandFileLimitsAreFatal) {
  // Exactly 4,096 bytes, the most allowed; big.txt has one more.
  WriteFile("max.txt", std::string(4095, ' ') + "x");
  WriteFile("big.txt", std::string(4096, ' ') + "x");
  WriteFile("arg1023.txt", std::string(1023, 'a'));
  // The message repeats the first 1,023 characters of the argument, one fewer than it has.
  WriteFile("arg1024.txt", "ok " + std::string(1024, 'a'));
  // The repeated word is positional because a switch would be fatal as a duplicate on the second
  // reading, long before the depth limit.
  WriteFile("self.txt", "again @self.txt");
  WriteFile("ping.txt", "@pong.txt");
  WriteFile("pong.txt", "@ping.txt");
  WriteFile("twice.txt", "-dup -dup");
  struct Case {
    const char* text;
    std::string message;
  } cases[] = {
      {"@max.txt", ""},
      {"@missing.txt", "Unable to load command file [missing.txt]"},
      {"@big.txt", "Command file [big.txt] is 4097 bytes (max is 4096)"},
      {"@arg1023.txt", ""},
      {"@arg1024.txt", "Argument beginning with [" + std::string(1023, 'a') + "] too long"},
      {"@self.txt", "Command file [self.txt] nested more than 32 deep"},
      {"@ping.txt", "Command file [ping.txt] nested more than 32 deep"},
      {"@twice.txt", "Switch [-dup] already found on command line"},
  };
  for (const Case& c : cases) EXPECT_EQ(FatalOf(c.text), c.message) << c.text;
}

// Files f1..fN, each naming the next twice: 2^N - 1 readings without a cap.
TEST_F(XQCommandLineTest, CommandFileReadingsAndArgumentsAreCapped) {
  // The chain is 20 deep, within the nesting limit of 32, so the cap on readings must stop it.
  // Uncapped it would take 2^20 - 1 = 1,048,575 readings.
  for (int i = 1; i <= 20; ++i) {
    const std::string next = "@f" + std::to_string(i + 1) + ".txt";
    WriteFile("f" + std::to_string(i) + ".txt",
              i < 20 ? "p" + std::to_string(i) + " " + next + " " + next : "x");
  }
  WriteFile("many.txt", "p q");
  std::string atLimit;
  // Each reading of many.txt adds two positional arguments, so the 256 readings stay far below the
  // argument limit.
  for (int i = 0; i < XQCommandLine::kMaxCommandFiles; ++i) atLimit += "@many.txt ";
  std::string pastArguments;
  // The <= makes 8,193 arguments, a0 to a8192, and the last is the one refused.
  for (std::uint32_t i = 0; i <= XQCommandLine::kMaxArguments; ++i)
    pastArguments += "a" + std::to_string(i) + " ";
  struct Case {
    std::string text;
    std::string message;
  } cases[] = {
      {"@f1.txt", "Command line reads more than 256 command files (at [f20.txt])"},
      {atLimit, ""},  // 256 readings, 512 arguments
      {atLimit + "@many.txt", "Command line reads more than 256 command files (at [many.txt])"},
      {pastArguments, "Command line has more than 8192 arguments (at [a8192])"},
  };
  for (const Case& c : cases) {
    const int before = m_platform.FilesCreated();
    EXPECT_EQ(FatalOf(c.text.c_str()), c.message) << c.text.substr(0, 40);
    // The reading over the cap is refused before a file is created, so the count can't pass 256.
    EXPECT_LE(m_platform.FilesCreated() - before, XQCommandLine::kMaxCommandFiles) << c.text.substr(0, 40);
  }

  // With a reporter that returns, the first limit passed is reported once
  // and ends the reading; what was read before it is kept.
  WriteFile("twice.txt", "@twice.txt @twice.txt");
  // Static, so that the lambda can count without a capture.
  static int reports;
  const QyFatalReporter previous = QySetFatalReporter([](const char*, int, const char*) { ++reports; });
  // The two files pass different limits: twice.txt keeps naming itself until it is too deep, while
  // f1.txt runs out of readings.
  for (const char* file : {"@twice.txt", "@f1.txt"}) {
    reports = 0;
    const int before = m_platform.FilesCreated();
    {
      XQCommandLine commandLine(&m_platform, (std::string("-keep ") + file + " -after").c_str());
      EXPECT_TRUE(commandLine.HasSwitch("-keep")) << file;
      // The argument behind the file is dropped because the limit ends the whole parse, not just
      // that file.
      EXPECT_FALSE(commandLine.HasSwitch("-after")) << file;
    }
    EXPECT_LE(m_platform.FilesCreated() - before, XQCommandLine::kMaxCommandFiles) << file;
    EXPECT_EQ(reports, 1) << file;
  }
  // Puts the earlier reporter back so that later tests don't end up counting here.
  QySetFatalReporter(previous);
}

// Files that exist but fail to open or read.
FakeXQPlatform::FileFactory FailingFiles(bool opens) {
  struct File : MemoryXQFile {
    File(bool opens) : MemoryXQFile(std::vector<unsigned char>(10, 'x')), m_opens(opens) {}
    bool Open(std::uint32_t) override { return m_opens; }
    // Claims 3 bytes of a 10-byte file, which ReadCommandFile must treat as a failure instead of
    // parsing a partly filled buffer.
    std::uint32_t Read(void*, std::uint32_t) override { return 3; }
    bool m_opens;
  };
  return [opens] { return new File(opens); };
}

TEST_F(XQCommandLineTest, UnopenableAndShortCommandFilesAreFatal) {
  ScopedThrowingFatalReporter reporter;
  m_platform.SetFileFactory(FailingFiles(false));
  try {
    XQCommandLine commandLine(&m_platform, "@locked.txt");
    FAIL();
  } catch (const QyFatalException& e) {
    EXPECT_STREQ(e.what(), "Failed to open command file [locked.txt]");
  }
  // A second parse can start on the same platform because the constructor cleared its static
  // pointer before rethrowing.
  m_platform.SetFileFactory(FailingFiles(true));
  try {
    XQCommandLine commandLine(&m_platform, "@short.txt");
    FAIL();
  } catch (const QyFatalException& e) {
    EXPECT_STREQ(e.what(), "Failed to read 10 bytes from file [short.txt]");
  }
}

TEST_F(XQCommandLineTest, OnlyOneCommandLineAtATime) {
  XQCommandLine first(&m_platform, "-a");
  ScopedThrowingFatalReporter reporter;
  try {
    // The assertion throws before the static pointer is touched, so the first command line keeps
    // its place.
    XQCommandLine second(&m_platform, "-b");
    FAIL();
  } catch (const QyFatalException& e) {
    EXPECT_STREQ(e.what(), "Assert failure: (!ms_ptrPlatform)");
  }
  // A null name is an assertion failure, which the reporter still in force turns into an
  // exception.
  EXPECT_THROW(first.HasSwitch(nullptr), QyFatalException);
}

}  // namespace
