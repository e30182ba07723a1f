// A child process of the test program crashes with the crash reporter
// installed; the parent reads the report it leaves.

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/QyDefNode.h"
#include "engine/core/QyFileManager.h"
#include "engine/shell/QyBugReport.h"
#include "engine/shell/QyBugReportDelivery.h"
#include "engine/shell/QyExceptionHandler.h"
#include "platform/posix/ProcessInfo.h"
#include "tests/support/BuildFacts.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/TempDirectory.h"

extern char** environ;

namespace {

using ::testing::HasSubstr;

constexpr const char* kChildDirectory = "CALVORN_CRASH_CHILD_DIR";
constexpr const char* kChildMode = "CALVORN_CRASH_CHILD_MODE";
constexpr const char* kChildTest = "QyBugReportCrashChild.CrashesWithTheReporterInstalled";

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Writes what the crash handler delivers into files of the working folder.
class FileDelivery final : public QyBugReportDelivery {
 public:
  void ShowMessage(const char* text, const char* caption, platform::MessageBoxIcon) override {
    Log(std::string("box ") + caption + ": " + text);
  }
  bool CopyToClipboard(const char* text, std::size_t length) override {
    std::FILE* file = std::fopen("clipboard.txt", "wb");
    if (!file) return false;
    std::fwrite(text, 1, length, file);
    std::fclose(file);
    Log("clipboard");
    return true;
  }
  void OpenFile(const char* path) override { Log(std::string("open ") + path); }

 private:
  static void Log(const std::string& line) {
    std::FILE* file = std::fopen("delivery.log", "ab");
    if (!file) return;
    std::fprintf(file, "%s\n--\n", line.c_str());
    std::fclose(file);
  }
};

// A delivery that faults itself: the reporter must end the process at once.
class CrashingDelivery final : public QyBugReportDelivery {
 public:
  void ShowMessage(const char*, const char*, platform::MessageBoxIcon) override {}
  bool CopyToClipboard(const char*, std::size_t) override;
  void OpenFile(const char*) override {}
};

// A delivery whose box never returns, as when the desktop library's lock is
// held by the crashed thread: the watchdog must end the process.
class HangingDelivery final : public QyBugReportDelivery {
 public:
  void ShowMessage(const char*, const char*, platform::MessageBoxIcon) override {
    for (;;) platform::ProcessInfo::SleepMilliseconds(1000);
  }
  bool CopyToClipboard(const char*, std::size_t) override { return true; }
  void OpenFile(const char*) override {}
};

// The fault: a write to an address that is never mapped, kept out of the
// sanitizers' sight so that the processor itself faults.
__attribute__((noinline, no_sanitize("address", "undefined"))) void CrashWithAccessViolation() {
  volatile int* nowhere = reinterpret_cast<volatile int*>(std::uintptr_t{16});
  *nowhere = 1;
}

bool CrashingDelivery::CopyToClipboard(const char*, std::size_t) {
  CrashWithAccessViolation();
  return true;
}

// The same fault with the frame pointer cleared first, so that the frame
// records lead nowhere and the report falls back to the unwind tables.
// GCC takes no asm that clobbers the frame pointer of a function that keeps
// one; Clang has no per-function optimisation attribute and needs none.
#if !defined(__clang__)
__attribute__((optimize("omit-frame-pointer")))
#endif
__attribute__((noinline, no_sanitize("address", "undefined"))) void
CrashWithBrokenFrameChain() {
  asm volatile(
      "xor %%ebp, %%ebp\n\t"
      "movl $1, 0x10"
      :
      :
      : "rbp", "memory");
}

// Run only as the crashing child of the tests below.
TEST(QyBugReportCrashChild, CrashesWithTheReporterInstalled) {
  const char* directory = std::getenv(kChildDirectory);
  if (!directory) GTEST_SKIP() << "runs only as the child of QyBugReportCrashTest";
  ASSERT_EQ(chdir(directory), 0);

  HeadlessEngine engine;
  engine.App().SetName("CrashChild");
  auto* package = new QyDefNode;
  package->SetName("ChildPackage");
  QyFileManager::Get().AddDefNode(package);

  const char* mode = std::getenv(kChildMode);
  static FileDelivery delivery;
  static CrashingDelivery crashing;
  static HangingDelivery hanging;
  if (mode && std::string(mode) == "crashing-delivery") {
    QyExceptionHandler::SetDelivery(&crashing);
  } else if (mode && std::string(mode) == "hanging-delivery") {
    QyExceptionHandler::SetDelivery(&hanging);
    QyExceptionHandler::SetDeliveryBound(1);
  } else {
    QyExceptionHandler::SetDelivery(&delivery);
  }
  QyExceptionHandler::Install(2);
  if (mode && std::string(mode) == "broken-chain") CrashWithBrokenFrameChain();
  CrashWithAccessViolation();
  FAIL() << "the fault did not end the process";
}

// The report of a crashed child: its text, its path and file name, and what
// the child printed.
struct ChildReport {
  std::string text;
  std::string path;
  std::string name;
  std::string output;
};

// Runs the crashing child in `dir` and reads the one report it leaves.
void RunCrashingChild(const TempDirectory& dir, const char* mode, ChildReport& result) {
  char program[4096];
  const ssize_t length = readlink("/proc/self/exe", program, sizeof program - 1);
  ASSERT_GT(length, 0);
  program[length] = '\0';

  // The child's environment: ours, with the sanitizers' fault handlers off
  // (the crash reporter takes the faults) and the folder to crash in.
  std::vector<std::string> variables;
  for (char** variable = environ; *variable; ++variable) {
    const std::string text = *variable;
    if (text.rfind("ASAN_OPTIONS=", 0) == 0 || text.rfind("CALVORN_", 0) == 0) continue;
    variables.push_back(text);
  }
  variables.push_back(
      "ASAN_OPTIONS=handle_segv=0:handle_sigbus=0:handle_sigfpe=0:allow_user_segv_handler=1:detect_leaks=0");
  variables.push_back(std::string(kChildDirectory) + "=" + dir.Path());
  variables.push_back(std::string(kChildMode) + "=" + mode);
  variables.push_back("CALVORN_HEADLESS=1");
  std::vector<char*> environment;
  environment.reserve(variables.size() + 1);
  for (std::string& text : variables) environment.push_back(text.data());
  environment.push_back(nullptr);

  std::string filter = std::string("--gtest_filter=") + kChildTest;
  char* arguments[] = {program, filter.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string output = dir.File("child-output.txt");
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t child = 0;
  ASSERT_EQ(posix_spawn(&child, program, &actions, nullptr, arguments, environment.data()), 0);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  result.output = ReadWhole(output);
  ASSERT_TRUE(WIFEXITED(status)) << result.output;
  EXPECT_EQ(WEXITSTATUS(status), 255) << result.output;

  std::vector<std::string> reports;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
    const std::string name = entry.path().filename().string();
    if (name.find("DoVirode[") != std::string::npos) reports.push_back(name);
  }
  ASSERT_EQ(reports.size(), 1u) << result.output;
  result.name = reports[0];
  result.path = dir.File(reports[0]);
  result.text = ReadWhole(result.path);
}

TEST(QyBugReportCrashTest, CrashingChildLeavesAReportAndEndsWith255) {
  if (!BuildHasLineInformation()) GTEST_SKIP() << kNoLineInformation;
  TempDirectory dir;
  ChildReport child;
  ASSERT_NO_FATAL_FAILURE(RunCrashingChild(dir, "plain", child));
  const std::string& report = child.text;
  const std::string program = platform::ProcessInfo::ProgramPath();

  // One report, named after the user and the time, numbered 0.
  const std::string user = platform::ProcessInfo::UserName();
  EXPECT_EQ(child.name.rfind(user + "DoVirode[", 0), 0u) << child.name;
  EXPECT_THAT(child.name, testing::EndsWith("] 0.txt"));

  const std::string stars = std::string(103, '*') + "\n";
  EXPECT_EQ(report.rfind(stars + "Application\t: CrashChild\nUserName\t: " + user + "\n", 0), 0u) << report;
  EXPECT_THAT(report, HasSubstr("\nQyFileManager Dump:-\n\nChildPackage\n"));
  EXPECT_THAT(report, HasSubstr("engine_tests unhandled exception 0xc0000005\n"));
  EXPECT_THAT(report, HasSubstr("EXCEPTION_ACCESS_VIOLATION:  The thread tried to read from or write to"));
  EXPECT_THAT(report, HasSubstr("Registers:\nINT:RAX=0x"));
  EXPECT_THAT(report, HasSubstr("\nLevel       : 00 ( Actual Exception Location ) \nModule name : " +
                                program + " \nBuilt       : "));
  // The completed report names the function and its source line.
  EXPECT_THAT(report, HasSubstr("CrashWithAccessViolation"));
  EXPECT_THAT(report, HasSubstr("QyBugReportCrash_test.cpp\nLine Number : "));
  EXPECT_THAT(report, HasSubstr("\nLevel       : 01 \n"));
  EXPECT_THAT(report, testing::Not(HasSubstr("Stack already unwound")));
  EXPECT_THAT(report, HasSubstr("\nSession length: 0 hour(s), "));
  EXPECT_THAT(report, testing::EndsWith("\nQyExceptionHandler v1.1" + stars));

  // Clipboard, then the box with the report's name, then the viewer.
  EXPECT_EQ(ReadWhole(dir.File("clipboard.txt")), report);
  const std::string delivered = ReadWhole(dir.File("delivery.log"));
  EXPECT_EQ(delivered,
            "clipboard\n--\nbox Program Error...: A bug report will be created, saved to a file, and "
            "copied to the clipboard.\nApplication will now terminate.\nBug Reference:" +
                child.name.substr(0, child.name.size() - 6) + "\nBug report file: \"" + child.path +
                "\"\n\n--\nopen " + child.path + "\n--\n");
}

TEST(QyBugReportCrashTest, BrokenFrameChainFallsBackToTheUnwindTables) {
  if (!BuildHasLineInformation()) GTEST_SKIP() << kNoLineInformation;
  TempDirectory dir;
  ChildReport child;
  ASSERT_NO_FATAL_FAILURE(RunCrashingChild(dir, "broken-chain", child));
  const std::string& report = child.text;
  EXPECT_THAT(report, HasSubstr("RBP=0x0000000000000000"));
  EXPECT_THAT(report,
              HasSubstr("\nLevel       : 00 ( Actual Exception Location ) \n   *** Stack already unwound!"));
  // The unwinder's walk starts at the fault, names it undecorated with its
  // file and line, and goes on into the test body that called it.
  const std::size_t walk = report.find("Stack trace *");
  ASSERT_NE(walk, std::string::npos);
  const std::string frames = report.substr(walk);
  EXPECT_THAT(frames, testing::ContainsRegex("\n   0x[0-9a-f]{16} \\(\\+0x[0-9a-f]+\\)  [^\n]*"
                                             "QyBugReportCrash_test.cpp\\([0-9]+\\): [^\n]*"
                                             "CrashWithBrokenFrameChain\\(\\)\n"));
  const std::size_t fault = frames.find("CrashWithBrokenFrameChain()");
  EXPECT_NE(frames.find("CrashesWithTheReporterInstalled", fault), std::string::npos) << frames;
  EXPECT_EQ(frames.find("OnCrashSignal"), std::string::npos) << frames;
  EXPECT_EQ(frames.find("0xffffffffffffffff"), std::string::npos) << frames;
  EXPECT_THAT(report, HasSubstr("\nEnded stack trace\n"));
}

TEST(QyBugReportCrashTest, FaultWhileDeliveringEndsAtOnceWithTheReportSaved) {
  TempDirectory dir;
  ChildReport child;
  ASSERT_NO_FATAL_FAILURE(RunCrashingChild(dir, "crashing-delivery", child));
  EXPECT_THAT(child.text, testing::EndsWith("\nQyExceptionHandler v1.1" + std::string(103, '*') + "\n"));
  EXPECT_THAT(child.text, HasSubstr("CrashWithAccessViolation"));
  EXPECT_FALSE(std::filesystem::exists(dir.File("delivery.log")));
}

TEST(QyBugReportCrashTest, HangingDeliveryEndsWith255UnderTheWatchdogWithTheReportSaved) {
  TempDirectory dir;
  ChildReport child;
  const std::uint64_t start = platform::ProcessInfo::MonotonicMilliseconds();
  ASSERT_NO_FATAL_FAILURE(RunCrashingChild(dir, "hanging-delivery", child));
  EXPECT_THAT(child.text, testing::EndsWith("\nQyExceptionHandler v1.1" + std::string(103, '*') + "\n"));
  // The delivery's bound of 1 s, not the 120 s default, and far from never.
  EXPECT_LT(platform::ProcessInfo::MonotonicMilliseconds() - start, 60000u);
}

}  // namespace
