/*
 * Checks the crash report's text byte for byte, then its file name and its delivery, all without a
 * real crash. CrashFacts supplies what is known of the crash and AddProcess a synthetic process
 * whose addresses fit those facts. WriteReport runs the writer over both, and HeadOf, Level and
 * TailOf rebuild the text that should come out. The pieces depend on each other's numbers, so a
 * changed register, address or session length in the fixtures must be changed in the expected text
 * too. The last two tests call the static naming and delivery functions directly and use none of
 * these fixtures.
 */
#include "engine/shell/QyBugReport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/QyDefNode.h"
#include "engine/core/QyManagerBase.h"
#include "engine/shell/QyExceptionHandler.h"
#include "tests/support/FakeBugReportSources.h"
#include "tests/support/RecordingBugReportDelivery.h"

namespace {

using ::testing::HasSubstr;

// The separator between the report's sections. The unwinder's "Stack trace" heading uses the same
// 103 stars but on a line with other text, so it is spelled out there.
const std::string kStars = std::string(103, '*') + "\n";

// Round module starts keep the expected offsets readable: 0x401010 less 0x400000 gives the
// (+0x1010) of the report.
constexpr std::uint64_t kProgramStart = 0x400000;
constexpr std::uint64_t kLibraryStart = 0x7F0000000000;
const std::string kProgram = "/opt/calvorn/bin/calvorn";
const std::string kLibrary = "/usr/lib/libc.so.6";
// Begins with a line break and ends with a space because the report copies it as it stands after
// the module's path and a space; the expected texts add only the final line break.
const std::string kBuilt = "\nBuilt       : 05/03/2024 7:08 ";

// A crash in the program at 0x401010 with every register group present.
QyBugReportFacts CrashFacts() {
  // The facts hold bare pointers to their texts. They may be returned by value because the
  // pointers lead to literals and to kProgram, which outlive every test.
  QyBugReportFacts facts;
  facts.m_pcApplicationName = "Calvorn";
  facts.m_pcUserName = "tester";
  facts.m_pcMachineName = "rig";
  // Year, month, day, hour, minute, second, millisecond. The report turns it round to "07:08:09
  // 05.03.2024", day before month.
  facts.m_SentAt = platform::UtcTime{2024, 3, 5, 7, 8, 9, 0};
  facts.m_pcProgramPath = kProgram.c_str();
  facts.m_pcErrorText = "";
  facts.m_uiExceptionCode = platform::CRASH_ACCESS_VIOLATION;
  // The same address as RIP below. AddProcess files the crash's symbol and source line under it,
  // so level 0 finds both.
  facts.m_uExceptionAddress = 0x401010;
  platform::CrashRegisters& r = facts.m_Registers;
  r.hasInteger = r.hasControl = r.hasFloatingPoint = true;
  r.rax = 1;
  r.rbx = 2;
  r.rcx = 3;
  r.rdx = 4;
  r.rsi = 5;
  r.rdi = 6;
  r.r8 = 8;
  r.r9 = 9;
  r.r10 = 10;
  r.r11 = 11;
  r.r12 = 12;
  r.r13 = 13;
  r.r14 = 14;
  r.r15 = 0xFFFFFFFFFFFFFFFFull;
  // Start of the frame-pointer walk: AddProcess puts the first frame record at exactly this
  // address.
  r.rbp = 0x7000;
  r.rsp = 0x6FF0;
  r.rip = 0x401010;
  r.eflags = 0x10246;
  r.fpControl = 0x37F;
  r.fpStatus = 0x20;
  r.fpTag = 0x1;
  r.fpOpcode = 0x5D9;
  r.fpInstruction = 0x401000;
  r.fpData = 0x7F00;
  r.mxcsr = 0x1F80;
  r.st[0] = 1.5;
  r.st[1] = -2.25;
  // 3723500 = 1 * 3600000 + 2 * 60000 + 3500, which TailOf expects as 1 hour, 2 minutes and 3.500
  // seconds.
  facts.m_uSessionMilliseconds = 3723500;
  return facts;
}

// The program and one library with a chain of three frame records; the
// fourth record's return address lies in no module.
void AddProcess(FakeBugReportSources& sources) {
  sources.AddModule(kProgramStart, kProgramStart + 0x100000, kProgram, kBuilt);
  // No build line for the library, so its module line in the report ends right after the path and
  // a space.
  sources.AddModule(kLibraryStart, kLibraryStart + 0x100000, kLibrary);
  // A record's own address, the next record's address and the return address. Each record lies
  // above the one before it, as the walk requires of a chain it follows.
  sources.PutFrame(0x7000, 0x7100, 0x402345);
  sources.PutFrame(0x7100, 0x7200, kLibraryStart + 0x1234);
  sources.PutFrame(0x7200, 0x7300, 0x12);
  sources.symbols[0x401010] = "_Z5crashv";
  sources.lines[0x401010] = {"src/crash.cpp", 42};
  // Filed one byte below the return address 0x402345. A return address points behind its call, so
  // the walk looks names up at the address less one while still printing the address itself.
  sources.symbols[0x402344] = "_Z4mainv";
  // The readable forms show up only in the unwinder's trace; the frame-pointer walk prints a
  // symbol as stored, "_Z5crashv".
  sources.demangled["_Z5crashv"] = "crash()";
  sources.demangled["_Z4mainv"] = "main()";
  sources.mapNames[0x402344] = "main";
}

// Everything before the first level, matching CrashFacts unchanged. A test that alters a register
// and compares the whole report has to patch this text as well.
std::string HeadOf() {
  return kStars + "Application\t: Calvorn\nUserName\t: tester\nMachineName\t: rig\n" +
         "Sent At\t\t: 07:08:09 05.03.2024\n\n" + kStars + kStars + "\nQyFileManager Dump:-\n\n" + kStars +
         "calvorn unhandled exception 0xc0000005\n" +
         "\nLast QyRos Error (PLEASE DO NOT USE FOR DIAGNOSING THE PROBLEM):\n\n" +
         "\nException Address :0x0000000000401010\n\n" +
         "EXCEPTION_ACCESS_VIOLATION:  The thread tried to read from or write to a virtual address for which "
         "it "
         "does not have the appropriate access.\n\n" +
         "Registers:\n" +
         "INT:RAX=0x0000000000000001 RBX=0x0000000000000002 RCX=0x0000000000000003 RDX=0x0000000000000004 "
         "RSI=0x0000000000000005 RDI=0x0000000000000006\n" +
         "    R8=0x0000000000000008 R9=0x0000000000000009 R10=0x000000000000000A R11=0x000000000000000B\n" +
         "    R12=0x000000000000000C R13=0x000000000000000D R14=0x000000000000000E R15=0xFFFFFFFFFFFFFFFF\n" +
         "    RBP=0x0000000000007000 RSP=0x0000000000006FF0 RIP=0x0000000000401010 "
         "EFLAGS=0x0000000000010246\n" +
         "FP: Ctrl=0x0000037F Status=0x00000020 Tag=0x00000001 ErrorOffset=0x0000000000401000 "
         "Opcode=0x000005D9\n" +
         "    DataOffset=0x0000000000007F00 MXCSR=0x00001F80\n" +
         "    ST0=1.500000\n    ST1=-2.250000\n    ST2=0.000000\n    ST3=0.000000\n"
         "    ST4=0.000000\n    ST5=0.000000\n    ST6=0.000000\n    ST7=0.000000\n" +
         kStars;
}

// Holds the session length of CrashFacts, so it fits only reports whose facts keep 3723500
// milliseconds.
std::string TailOf() {
  return "\nEnded stack trace\n" + kStars + "\nSession length: 1 hour(s), 2 minute(s) and 3.500 second(s)\n" +
         kStars + "\nQyExceptionHandler v1.1" + kStars;
}

// Builds a level's header alone, number padded to two digits: Level(3) gives "03". Tests put the
// end line straight after it to show that a walk stopped before writing any details.
std::string Level(int level) {
  const std::string number = (level < 10 ? "0" : "") + std::to_string(level);
  return "\n" + kStars + "\nLevel       : " + number +
         (level == 0 ? " ( Actual Exception Location ) \n" : " \n");
}

// The report writes into memory the caller owns, so the text is copied out before the buffer goes.
// The default of 1 MiB leaves room for everything; the truncation test passes a smaller size.
std::string WriteReport(const QyBugReportFacts& facts, QyBugReportSources& sources,
                        std::size_t capacity = 1u << 20) {
  std::vector<char> buffer(capacity);
  QyBugReport report(buffer.data(), buffer.size());
  report.Write(facts, sources);
  return std::string(report.GetText(), report.GetLength());
}

TEST(QyBugReportTest, WritesTheLayoutWithTheFramePointerWalk) {
  FakeBugReportSources sources;
  AddProcess(sources);
  const QyBugReportFacts facts = CrashFacts();

  const std::string expected = HeadOf() +
                               // Level 0: the faulting instruction, with file and line.
                               Level(0) + "Module name : " + kProgram + " " + kBuilt + "\n" +
                               "Address     : 0x0000000000401010 (+0x1010)" +
                               "\nFileName    : src/crash.cpp\nLine Number : 42 \n" +
                               "\nFunction    :  _Z5crashv\n\n" + kStars +
                               // Level 1: a return address; the map file's name replaces the symbol's.
                               Level(1) + "Address     : 0x0000000000402345 (+0x2345)  main\n\n" + kStars +
                               // Level 2: another module, nothing known about the function.
                               Level(2) + "Module name : " + kLibrary + " \n" +
                               "Address     : 0x00007F0000001234 (+0x1234)\n\n" + kStars +
                               // Level 3: the return address lies in no module, which ends the walk.
                               Level(3) + "\n" + kStars + TailOf();
  EXPECT_EQ(WriteReport(facts, sources), expected);
  // One question for each level that has a module; level 3 has none. The map's path replaces the
  // last extension, so "libc.so.6" becomes "libc.so.map", and a program without an extension gets
  // ".map" added.
  EXPECT_EQ(sources.mapPathsAsked,
            (std::vector<std::string>{"/opt/calvorn/bin/calvorn.map", "/opt/calvorn/bin/calvorn.map",
                                      "/usr/lib/libc.so.map"}));
}

TEST(QyBugReportTest, WalkStopsOnABadFrameWithItsLevelHeaderStanding) {
  FakeBugReportSources sources;
  AddProcess(sources);
  QyBugReportFacts facts = CrashFacts();
  // The second record is unreadable.
  sources.memory.erase(0x7100);
  const std::string report = WriteReport(facts, sources);
  // The record at 0x7000 still yields level 1. Level 2's header is written before the record at
  // 0x7100 is read, so it stands with nothing below it.
  EXPECT_THAT(report, HasSubstr(Level(2) + "\nEnded stack trace\n"));
  // The unwinder is a fallback for a walk that got nowhere; one walked level is enough to keep it
  // out.
  EXPECT_THAT(report, testing::Not(HasSubstr("Stack already unwound")));

  // A record that points back down the stack ends the walk as well, so a
  // damaged chain that loops cannot run forever.
  FakeBugReportSources looping;
  AddProcess(looping);
  // The record's return address is still good and is reported as level 2. Only its link, 0x7000
  // from 0x7100, is refused, which leaves level 3 as a bare header.
  looping.PutFrame(0x7100, 0x7000, kLibraryStart + 0x1234);
  const std::string looped = WriteReport(facts, looping);
  EXPECT_THAT(looped, HasSubstr(Level(3) + "\nEnded stack trace\n"));
}

TEST(QyBugReportTest, UnwinderWalkRunsWhenNoLevelWasWalked) {
  FakeBugReportSources sources;
  AddProcess(sources);
  QyBugReportFacts facts = CrashFacts();
  facts.m_Registers.rbp = 0x7004;  // not a frame record's place
  // The handler's own frame comes first; the walk starts at the fault.
  sources.unwound = {0x9990, 0x401010, 0x402344, kLibraryStart + 0x1233, 0x55};

  std::string head = HeadOf();
  // 22 is the length of "RBP=" with "0x" and sixteen digits, so the replacement covers the old
  // value exactly.
  head.replace(head.find("RBP=0x0000000000007000"), 22, "RBP=0x0000000000007004");
  // A module's heading is written when the module changes, so the two program frames share one.
  // The map's "main" wins over the demangled "main()", a frame without a name repeats its address,
  // and 0x55, in no module, goes under "Unknown". These addresses are looked up as given, without
  // taking one off.
  const std::string expected =
      head + Level(0) +
      "   *** Stack already unwound!  Will attempt trace using win32 stackwalk functionset.\n" +
      "Stack trace " + std::string(103, '*') + "\n" + "\n" + kProgram + " " + kBuilt + "\n" +
      "   0x0000000000401010 (+0x1010)  src/crash.cpp(42): crash()\n" +
      "   0x0000000000402344 (+0x2344)  main\n" + "\n" + kLibrary + " \n" +
      "   0x00007f0000001233 (+0x1233)  0x00007f0000001233\n" + "\nUnknown \n" +
      "   0x0000000000000055  0x0000000000000055\n" + TailOf();
  EXPECT_EQ(WriteReport(facts, sources), expected);

  // Without the faulting address among the frames only the first is skipped.
  sources.unwound = {0x9990, 0x402344};
  EXPECT_THAT(WriteReport(facts, sources),
              HasSubstr("Stack trace " + std::string(103, '*') + "\n\n" + kProgram + " " + kBuilt + "\n" +
                        "   0x0000000000402344 (+0x2344)  main\n\nEnded stack trace\n"));
}

TEST(QyBugReportTest, MissingRegisterGroupsAndUnwinderSayWhatIsMissing) {
  FakeBugReportSources sources;
  QyBugReportFacts facts = CrashFacts();
  // Fresh registers have no group marked present and no usable frame pointer, and the sources have
  // no unwound frames, so both walks come up empty.
  facts.m_Registers = platform::CrashRegisters();
  const std::string report = WriteReport(facts, sources);
  EXPECT_THAT(report, HasSubstr("Registers:\nNo integer register info.\nNo control register info.\n"
                                "No floating point reg info.\n" +
                                kStars));
  EXPECT_THAT(report, HasSubstr("Stack trace " + std::string(103, '*') + "\n\nEnded stack trace\n"));
}

TEST(QyBugReportTest, NamesEveryExceptionCodeAndUnknownOnes) {
  struct Case {
    std::uint32_t code;
    const char* description;
  };
  const Case cases[] = {
      {0x80000003u, "EXCEPTION_BREAKPOINT:  A breakpoint was encountered. "},
      {0xC0000006u,
       "EXCEPTION_IN_PAGE_ERROR:  The thread tried to access a page that was not present, and the system was "
       "unable to load the page."},
      {0xC000008Cu,
       "EXCEPTION_ARRAY_BOUNDS_EXCEEDED:  The thread tried to access an array element that is out of bounds "
       "and "
       "the underlying hardware supports bounds checking."},
      {0xC0000026u,
       "EXCEPTION_INVALID_DISPOSITION:  An exception handler returned an invalid disposition to the "
       "exception "
       "dispatcher. Programmers using a high-level language such as C should never encounter this "
       "exception. "},
      {0xC000008Du,
       "EXCEPTION_FLT_DENORMAL_OPERAND:  One of the operands in a floating-point operation is denormal. A "
       "denormal value is one that is too small to represent as a standard floating-point value. "},
      {0xC0000094u,
       "EXCEPTION_INT_DIVIDE_BY_ZERO:  The thread tried to divide an integer value by an integer divisor of "
       "zero. "},
      {0xC00000FDu, "EXCEPTION_STACK_OVERFLOW:  The thread used up its stack. "},
      {0x40000015u, "Unknown excecption. "},
      {0x12345678u, "Unknown excecption. "},
  };
  FakeBugReportSources sources;
  for (const Case& c : cases) {
    QyBugReportFacts facts = CrashFacts();
    facts.m_uiExceptionCode = c.code;
    // The blank lines on both sides pin the whole description, trailing spaces included; a longer
    // or shorter text would not match.
    EXPECT_THAT(WriteReport(facts, sources),
                HasSubstr(std::string("\n\n") + c.description + "\n\nRegisters:\n"))
        << std::hex << c.code;
  }
  // Every code of the table has its own text.
  const std::uint32_t table[] = {0x80000002u, 0x80000003u, 0x80000004u, 0xC0000005u, 0xC0000006u,
                                 0xC000001Du, 0xC0000025u, 0xC0000026u, 0xC000008Cu, 0xC000008Du,
                                 0xC000008Eu, 0xC000008Fu, 0xC0000090u, 0xC0000091u, 0xC0000092u,
                                 0xC0000093u, 0xC0000094u, 0xC0000095u, 0xC0000096u, 0xC00000FDu};
  std::vector<std::string> seen;
  for (std::uint32_t code : table) {
    const std::string name = QyExceptionHandler::GetExceptionName(code);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // It also fails for a code that falls through to the unknown text.
    EXPECT_EQ(name.rfind("EXCEPTION_", 0), 0u) << std::hex << code;
    EXPECT_EQ(std::count(seen.begin(), seen.end(), name), 0) << name;
    seen.push_back(name);
  }
}

TEST(QyBugReportTest, SessionLengthIsSplitIntoHoursMinutesAndSeconds) {
  FakeBugReportSources sources;
  QyBugReportFacts facts = CrashFacts();
  struct Case {
    std::uint64_t milliseconds;
    const char* line;
  };
  // The edges of the split: 59999 is not rounded up to a minute, hours run past 24 without turning
  // into days, and 7 milliseconds are padded to "0.007".
  const Case cases[] = {
      {3723500, "1 hour(s), 2 minute(s) and 3.500 second(s)"},
      {0, "0 hour(s), 0 minute(s) and 0.000 second(s)"},
      {59999, "0 hour(s), 0 minute(s) and 59.999 second(s)"},
      {100 * 3600000ull + 7, "100 hour(s), 0 minute(s) and 0.007 second(s)"},
  };
  for (const Case& c : cases) {
    facts.m_uSessionMilliseconds = c.milliseconds;
    EXPECT_THAT(WriteReport(facts, sources), HasSubstr(std::string("\nSession length: ") + c.line + "\n"));
  }
}

TEST(QyBugReportTest, ListsTheFileManagerDefinitionsInListOrder) {
  QyManagerBase files;
  auto* first = new QyDefNode;
  first->SetName("jov.pak|Scene01");
  auto* unnamed = new QyDefNode;
  auto* third = new QyDefNode;
  third->SetName("Cameras");
  files.AddDefNode(first);
  files.AddDefNode(unnamed);
  files.AddDefNode(third);
  FakeBugReportSources sources;
  QyBugReportFacts facts = CrashFacts();
  facts.m_pFileManagerDefinitions = files.GetFirstDefNode();
  facts.m_pcErrorText = "device lost";
  const std::string report = WriteReport(facts, sources);
  // AddDefNode puts a node at the front, so the list runs opposite to the order of adding. The
  // node that was never named appears as "NoName".
  EXPECT_THAT(report, HasSubstr("\nQyFileManager Dump:-\n\nCameras\nNoName\njov.pak|Scene01\n" + kStars));
  EXPECT_THAT(report, HasSubstr("DIAGNOSING THE PROBLEM):device lost\n\n"));
  // Only after the report is written, since the facts point straight at the list's first node.
  files.DestroyDefNodes();
}

TEST(QyBugReportTest, ABufferTooSmallForEverythingStillEndsWithTheClosingLines) {
  QyManagerBase files;
  for (int i = 0; i < 200; ++i) {
    auto* node = new QyDefNode;
    // 200 names of over 3000 characters make more than 600000, against a buffer of 65536, so the
    // definition list alone would overrun it many times.
    node->SetName((std::string(3000, 'n') + std::to_string(i)).c_str());
    files.AddDefNode(node);
  }
  FakeBugReportSources sources;
  AddProcess(sources);
  QyBugReportFacts facts = CrashFacts();
  facts.m_pFileManagerDefinitions = files.GetFirstDefNode();
  const std::string report = WriteReport(facts, sources, 64u << 10);
  EXPECT_LT(report.size(), 64u << 10);
  EXPECT_THAT(report, testing::EndsWith(TailOf()));
  // The registers come after the definition list, so finding them shows that the list is cut early
  // enough to leave room for later sections, not just for the closing lines.
  EXPECT_THAT(report, HasSubstr("Registers:\n"));
  files.DestroyDefNodes();
}

TEST(QyBugReportTest, FileNameIsReferenceAndCounterInTheWorkingFolderCutAt259) {
  char reference[512];
  QyBugReport::MakeReference("tester", platform::UtcTime{2024, 12, 31, 23, 5, 9, 0}, reference,
                             sizeof reference);
  EXPECT_STREQ(reference, "testerDoVirode[23 05 09  31 12 2024]");

  char name[QyBugReport::FILE_NAME_SIZE];
  EXPECT_TRUE(QyBugReport::MakeFileName("/home/tester/game", reference, 0, name));
  EXPECT_STREQ(name, "/home/tester/game/testerDoVirode[23 05 09  31 12 2024] 0.txt");
  // The second report of a run is numbered 1; a folder that ends in a
  // separator gets none added.
  EXPECT_TRUE(QyBugReport::MakeFileName("/home/tester/game/", reference, 1, name));
  EXPECT_STREQ(name, "/home/tester/game/testerDoVirode[23 05 09  31 12 2024] 1.txt");
  // An unknown folder leaves the name relative.
  EXPECT_TRUE(QyBugReport::MakeFileName("", reference, 0, name));
  EXPECT_STREQ(name, "testerDoVirode[23 05 09  31 12 2024] 0.txt");

  // A long name is cut at 259 characters.
  const std::string deep = "/" + std::string(230, 'd');
  // The folder has 231 characters and the separator makes 232, which leaves 27 of the name's 42.
  // The cut therefore takes the counter and the extension but not the folder.
  EXPECT_TRUE(QyBugReport::MakeFileName(deep.c_str(), reference, 0, name));
  EXPECT_EQ(std::string(name).size(), 259u);
  EXPECT_EQ(std::string(name), (deep + "/" + reference + " 0.txt").substr(0, 259));
  // A cut that reaches into the folder would name another file: refused.
  const std::string deeper = "/" + std::string(258, 'd');
  // This folder fills all 259 characters by itself, leaving no room for a separator or any of the
  // name.
  EXPECT_FALSE(QyBugReport::MakeFileName(deeper.c_str(), reference, 0, name));
  const std::string deepest = "/" + std::string(400, 'd');
  EXPECT_FALSE(QyBugReport::MakeFileName(deepest.c_str(), reference, 0, name));
  // A refused name still leaves the cut text in the buffer, so callers must go by the result and
  // not by what the buffer holds.
  EXPECT_EQ(std::string(name).size(), 259u);
}

TEST(QyBugReportTest, DeliversToClipboardThenAnnouncesThenOpens) {
  const char* file = "/home/tester/testerDoVirode[23 05 09  31 12 2024] 0.txt";
  const std::string announcement =
      "box Program Error... [warning]: A bug report will be created, saved to a file, and copied to the "
      "clipboard.\nApplication will now terminate.\nBug Reference:testerDoVirode[23 05 09  31 12 2024]\n"
      "Bug report file: \"" +
      std::string(file) + "\"\n";

  RecordingBugReportDelivery saved;
  // The 11 is the text's length. The two flags say whether the file was saved and whether its name
  // may be used; they are separate because a failed save still leads to an attempt to open.
  QyBugReport::Deliver(saved, "report text", 11, "testerDoVirode[23 05 09  31 12 2024]", file, true, true);
  EXPECT_EQ(saved.log, (std::vector<std::string>{"clipboard", announcement, std::string("open ") + file}));
  EXPECT_EQ(saved.clipboard, "report text");

  // Failures are announced; the open is still tried.
  RecordingBugReportDelivery failing;
  failing.refuseClipboard = true;
  QyBugReport::Deliver(failing, "report text", 11, "testerDoVirode[23 05 09  31 12 2024]", file, false, true);
  // The save failure is shown before the clipboard is touched, the clipboard failure right after
  // it, and the announcement follows whatever went wrong.
  EXPECT_EQ(failing.log, (std::vector<std::string>{
                             "box Bug report failure [error]: Failed to save bug report file.", "clipboard",
                             "box Bug report failure [error]: Failed to write bug report to clipboard.",
                             announcement, std::string("open ") + file}));

  // A name that was refused is never opened.
  RecordingBugReportDelivery refused;
  QyBugReport::Deliver(refused, "report text", 11, "testerDoVirode[23 05 09  31 12 2024]", file, false,
                       false);
  // The announcement being the last entry proves that no open came after it.
  EXPECT_EQ(refused.log.back(), announcement);
}

}  // namespace
