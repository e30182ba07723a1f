/*
 * Builds the text of a crash report and hands it to the user. Write fills the caller's buffer from
 * top to bottom with program facts, registers and a stack trace. The trace follows saved frame
 * pointers first and turns to the unwinder's list of frames when that yields nothing. These steps
 * all append to the one m_Text, so the order of calls is the layout, and HasRoom ends the loops
 * early to keep space for the closing lines. The static functions at the end use no report object:
 * they make names and messages and run the delivery in a fixed order.
 */
#include "engine/shell/QyBugReport.h"

#include <cstring>

#include "engine/common/QyString.h"
#include "engine/core/QyApp.h"
#include "engine/core/QyDefNode.h"
#include "engine/shell/QyBugReportDelivery.h"
#include "engine/shell/QyBugReportSources.h"
#include "engine/shell/QyExceptionHandler.h"

namespace {

constexpr std::size_t kStarCount = 103;
// Longest texts taken into the report from one name, path or symbol, so that
// one level of a walk never takes more than the room kept for the end.
constexpr std::size_t kMaxNameText = 4096;
// The 8 spare bytes take ".map" and the terminator: a 4096-character path without extension needs
// 4096 + 4 + 1 = 4101 of the 4104.
constexpr std::size_t kPathSize = 4096 + 8;
constexpr std::size_t kMaxUnwindFrames = 256;

constexpr const char* kSaveFailedText = "Failed to save bug report file.";
constexpr const char* kClipboardFailedText = "Failed to write bug report to clipboard.";
constexpr const char* kFailureCaption = "Bug report failure";
constexpr const char* kAnnouncementCaption = "Program Error...";

// Stops at the limit without looking for the terminator beyond it, so a damaged text cannot lead
// the read further. Null counts as empty.
std::size_t BoundedLength(const char* text, std::size_t limit) {
  if (!text) return 0;
  std::size_t length = 0;
  while (length < limit && text[length]) ++length;
  return length;
}

// Copies a text, cut to fit.
void CopyText(char* out, std::size_t capacity, const char* text) {
  platform::SignalSafeText copy(out, capacity);
  copy.Append(text);
}

// The file name of a path with its extension ("calvorn" from "/opt/calvorn").
const char* BaseName(const char* path) {
  // The result points into the given path, which MakeMapPath relies on when it subtracts pointers.
  // A path that ends in a separator gives an empty name. Null is not accepted, so callers replace
  // it first.
  const char* base = path;
  for (const char* c = path; *c; ++c) {
    if (*c == '/' || *c == '\\') base = c + 1;
  }
  return base;
}

// The map file beside a module: its path without the extension, then ".map".
void MakeMapPath(const char* modulePath, char* out, std::size_t capacity) {
  const char* base = BaseName(modulePath);
  const char* dot = nullptr;
  // The search starts at the file name so that a dot in a folder is not taken for the extension:
  // "/opt/v1.2/calvorn" becomes "/opt/v1.2/calvorn.map". The last dot counts, so "lib.so.6"
  // becomes "lib.so.map".
  for (const char* c = base; *c; ++c) {
    if (*c == '.') dot = c;
  }
  const std::size_t stem = dot ? static_cast<std::size_t>(dot - modulePath) : std::strlen(modulePath);
  platform::SignalSafeText path(out, capacity);
  path.Append(modulePath, stem).Append(".map");
}

}  // namespace

// The buffer stays the caller's and must outlive the report, since GetText hands out its contents.
QyBugReport::QyBugReport(char* buffer, std::size_t capacity) : m_Text(buffer, capacity) {}

void QyBugReport::AppendStarLine() {
  m_Text.AppendRepeated('*', kStarCount).AppendChar('\n');
}

void QyBugReport::AppendPointer(std::uint64_t value) {
  m_Text.Append("0x").AppendHex(value, 16, true);
}

void QyBugReport::Write(const QyBugReportFacts& facts, QyBugReportSources& sources) {
  platform::SignalSafeText& text = m_Text;
  text.Clear();

  AppendStarLine();
  text.Append("Application\t: ").Append(facts.m_pcApplicationName).AppendChar('\n');
  text.Append("UserName\t: ").Append(facts.m_pcUserName).AppendChar('\n');
  text.Append("MachineName\t: ").Append(facts.m_pcMachineName).AppendChar('\n');
  const platform::UtcTime& sent = facts.m_SentAt;
  // Times are padded to fixed widths, day before month: "14:05:09 03.07.2024".
  text.Append("Sent At\t\t: ")
      .AppendUnsigned(static_cast<unsigned>(sent.hour), 2)
      .AppendChar(':')
      .AppendUnsigned(static_cast<unsigned>(sent.minute), 2)
      .AppendChar(':')
      .AppendUnsigned(static_cast<unsigned>(sent.second), 2)
      .AppendChar(' ')
      .AppendUnsigned(static_cast<unsigned>(sent.day), 2)
      .AppendChar('.')
      .AppendUnsigned(static_cast<unsigned>(sent.month), 2)
      .AppendChar('.')
      .AppendUnsigned(static_cast<unsigned>(sent.year), 4)
      .Append("\n\n");
  AppendStarLine();
  AppendStarLine();

  text.Append("\nQyFileManager Dump:-\n\n");
  // Each node adds at least its line break, so even a list that a crash has bent into a circle
  // uses up the room and ends the loop.
  for (const QyDefNode* node = facts.m_pFileManagerDefinitions; node && HasRoom();
       node = node->GetNextNode()) {
    const char* name = node->GetName();
    if (name) {
      text.Append(name, BoundedLength(name, kMaxNameText));
    } else {
      text.Append("NoName");
    }
    text.AppendChar('\n');
  }
  AppendStarLine();

  // BaseName reads its argument at once, so a null path must become an empty text here.
  const char* program = facts.m_pcProgramPath ? facts.m_pcProgramPath : "";
  text.Append(BaseName(program), BoundedLength(BaseName(program), kMaxNameText))
      .Append(" unhandled exception 0x")
      .AppendHex(facts.m_uiExceptionCode, 8, false)
      .AppendChar('\n');

  text.Append("\nLast QyRos Error (PLEASE DO NOT USE FOR DIAGNOSING THE PROBLEM):")
      .Append(facts.m_pcErrorText, BoundedLength(facts.m_pcErrorText, QyApp::ERROR_TEXT_SIZE))
      .Append("\n\n");
  text.Append("\nException Address :");
  AppendPointer(facts.m_uExceptionAddress);
  text.Append("\n\n");
  text.Append(QyExceptionHandler::GetExceptionName(facts.m_uiExceptionCode)).Append("\n\n");

  text.Append("Registers:\n");
  WriteRegisters(facts.m_Registers);
  AppendStarLine();

  // A walk that fails at its first frame has already written the heading of level 00, so the
  // message below lands under that heading. The tests look for exactly this sequence.
  if (!WriteFramePointerWalk(facts, sources)) {
    text.Append("   *** Stack already unwound!  Will attempt trace using win32 stackwalk functionset.\n");
    text.Append("Stack trace ").AppendRepeated('*', kStarCount).AppendChar('\n');
    WriteUnwindWalk(facts, sources);
  }
  text.Append("\nEnded stack trace\n");
  AppendStarLine();

  // Each unit is cut from the rest of the larger one. 3723045 ms gives 1 hour, then 123045 / 60000
  // = 2 minutes, then 3045 / 1000 = 3 seconds and 45 ms, written as "3.045". The three digits
  // matter: without the padding it would read 3.45.
  const std::uint64_t milliseconds = facts.m_uSessionMilliseconds;
  text.Append("\nSession length: ")
      .AppendUnsigned(milliseconds / 3600000u)
      .Append(" hour(s), ")
      .AppendUnsigned(milliseconds % 3600000u / 60000u)
      .Append(" minute(s) and ")
      .AppendUnsigned(milliseconds % 60000u / 1000u)
      .AppendChar('.')
      .AppendUnsigned(milliseconds % 1000u, 3)
      .Append(" second(s)\n");
  AppendStarLine();
  // No line break follows the version, so the last star line continues on the same line. The tests
  // compare the report's end with this exact text.
  text.Append("\nQyExceptionHandler v1.1");
  AppendStarLine();
}

void QyBugReport::WriteRegisters(const platform::CrashRegisters& r) {
  platform::SignalSafeText& text = m_Text;
  // Labels bring their own leading blank, so the first register on a line is passed without one.
  auto reg = [&text](const char* label, std::uint64_t value) {
    text.Append(label).Append("=0x").AppendHex(value, 16, true);
  };
  // The three register groups are checked separately: a group that was not captured is replaced by
  // one line saying so, and the others are still printed.
  if (r.hasInteger) {
    text.Append("INT:");
    reg("RAX", r.rax);
    reg(" RBX", r.rbx);
    reg(" RCX", r.rcx);
    reg(" RDX", r.rdx);
    reg(" RSI", r.rsi);
    reg(" RDI", r.rdi);
    text.Append("\n    ");
    reg("R8", r.r8);
    reg(" R9", r.r9);
    reg(" R10", r.r10);
    reg(" R11", r.r11);
    text.Append("\n    ");
    reg("R12", r.r12);
    reg(" R13", r.r13);
    reg(" R14", r.r14);
    reg(" R15", r.r15);
    text.AppendChar('\n');
  } else {
    text.Append("No integer register info.\n");
  }
  if (r.hasControl) {
    text.Append("    ");
    reg("RBP", r.rbp);
    reg(" RSP", r.rsp);
    reg(" RIP", r.rip);
    reg(" EFLAGS", r.eflags);
    text.AppendChar('\n');
  } else {
    text.Append("No control register info.\n");
  }
  if (r.hasFloatingPoint) {
    text.Append("FP: Ctrl=0x").AppendHex(r.fpControl, 8, true);
    text.Append(" Status=0x").AppendHex(r.fpStatus, 8, true);
    text.Append(" Tag=0x").AppendHex(r.fpTag, 8, true);
    text.Append(" ErrorOffset=0x").AppendHex(r.fpInstruction, 16, true);
    text.Append(" Opcode=0x").AppendHex(r.fpOpcode, 8, true);
    text.Append("\n    DataOffset=0x").AppendHex(r.fpData, 16, true);
    text.Append(" MXCSR=0x").AppendHex(r.mxcsr, 8, true).AppendChar('\n');
    for (unsigned n = 0; n < 8; ++n) {
      text.Append("    ST").AppendUnsigned(n).AppendChar('=').AppendFixed(r.st[n], 6).AppendChar('\n');
    }
  } else {
    text.Append("No floating point reg info.\n");
  }
}

// Level 0 reports the faulting instruction from RIP and only tests that the frame record is
// readable. Level 1 reads the same record again, reports its return address and moves on to the
// caller's frame. With RBP 0x7000 and the record {0x7040, A}, level 0 shows RIP, level 1 shows A,
// and level 2 reads the record at 0x7040.
bool QyBugReport::WriteFramePointerWalk(const QyBugReportFacts& facts, QyBugReportSources& sources) {
  platform::SignalSafeText& text = m_Text;
  const platform::CrashRegisters& registers = facts.m_Registers;
  // Without control registers the walk starts at 0. That passes the alignment test, so it is
  // ReadMemory that has to refuse it.
  std::uint64_t frame = registers.hasControl ? registers.rbp : 0;
  std::uint64_t lastFrame = 0;
  // Stays false until level 1 has used its frame. Levels 0 and 1 share one frame, and comparing it
  // with itself would end the walk after level 0.
  bool haveLastFrame = false;
  bool walked = false;
  // The empty name makes the first level print its module. These arrays take about 12 KB of stack,
  // which counts when the report is written inside the signal handler.
  char previousModule[kPathSize] = "";
  char mapPath[kPathSize] = "";
  char buildLine[128];
  char mapName[kMaxNameText];

  for (unsigned level = 0; HasRoom(); ++level) {
    text.AppendChar('\n');
    AppendStarLine();
    if (level == 0) {
      text.Append("\nLevel       : 00 ( Actual Exception Location ) \n");
    } else {
      text.Append("\nLevel       : ").AppendUnsigned(level, 2).Append(" \n");
    }

    // A frame record is the caller's frame pointer and the return address.
    // The chain must lead up the stack: a record that points back down (or
    // to itself) is damaged, and following it would never end.
    std::uint64_t record[2];
    // The cheap tests come first, so memory is read only for an aligned address that lies above
    // the last frame.
    if (frame % 8 != 0 || (haveLastFrame && frame <= lastFrame) ||
        !sources.ReadMemory(frame, record, sizeof record)) {
      break;
    }
    walked = true;
    std::uint64_t code = registers.rip;
    if (level > 0) {
      code = record[1];
      lastFrame = frame;
      haveLastFrame = true;
      frame = record[0];
    }

    const char* modulePath = nullptr;
    std::uint64_t moduleBase = 0;
    // An address that belongs to no module ends the walk, after the level is closed with a star
    // line.
    if (!sources.FindModule(code, modulePath, moduleBase)) {
      text.AppendChar('\n');
      AppendStarLine();
      break;
    }
    // The module heading appears only when the module changes, so neighbouring levels in one
    // module share it. The remembered name and the map path must change together, or later levels
    // would search the wrong map.
    if (QyStrICmp(modulePath, previousModule) != 0) {
      text.Append("Module name : ")
          .Append(modulePath, BoundedLength(modulePath, kMaxNameText))
          .AppendChar(' ');
      // The build line brings its own leading line break: the tests expect "Built" on the line
      // below the module name.
      if (sources.GetBuildTime(modulePath, buildLine, sizeof buildLine)) text.Append(buildLine);
      text.AppendChar('\n');
      CopyText(previousModule, sizeof previousModule, modulePath);
      MakeMapPath(modulePath, mapPath, sizeof mapPath);
    }
    text.Append("Address     : ");
    AppendPointer(code);
    text.Append(" (+0x").AppendHex(code - moduleBase, 1, true).AppendChar(')');

    // A return address points behind its call; the call itself names the
    // function and line that were running.
    const std::uint64_t lookup = level > 0 && code > 0 ? code - 1 : code;
    const char* function = nullptr;
    bool named = sources.SymbolName(lookup, function);
    // A name from the map file takes precedence over the symbol name.
    if (sources.FindInMapFile(mapPath, lookup, mapName, sizeof mapName)) {
      function = mapName;
      named = true;
    }
    const char* file = nullptr;
    int line = 0;
    // The "Function" label is written only together with file and line. Otherwise the name follows
    // the address on the same line.
    if (sources.SourceLine(lookup, file, line)) {
      text.Append("\nFileName    : ").Append(file, BoundedLength(file, kMaxNameText));
      text.Append("\nLine Number : ").AppendSigned(line).Append(" \n");
      text.Append("\nFunction    :");
    }
    if (named) text.Append("  ").Append(function, BoundedLength(function, kMaxNameText));
    text.Append("\n\n");
    AppendStarLine();
  }
  return walked;
}

// Prints one line per frame from the list the unwinder fills, with a heading whenever the module
// changes. Its arrays take about 18 KB of stack.
void QyBugReport::WriteUnwindWalk(const QyBugReportFacts& facts, QyBugReportSources& sources) {
  platform::SignalSafeText& text = m_Text;
  std::uint64_t frames[kMaxUnwindFrames];
  const std::size_t count = sources.UnwindStack(frames, kMaxUnwindFrames);
  if (count == 0) return;

  // The first frames are the crash handler's own: the walk starts at the
  // faulting instruction, or, when that is not among them, after the first.
  std::size_t first = 1;
  // With frames {H1, H2, F, C} and F as the exception address, the walk starts at index 2 and
  // prints F and C. Only an exact match counts.
  for (std::size_t i = 0; i < count; ++i) {
    if (frames[i] == facts.m_uExceptionAddress) {
      first = i;
      break;
    }
  }

  char previousModule[kPathSize] = "";
  char mapPath[kPathSize] = "";
  char buildLine[128];
  char name[kMaxNameText];
  char mapName[kMaxNameText];
  for (std::size_t i = first; i < count && HasRoom(); ++i) {
    const std::uint64_t code = frames[i];
    const char* modulePath = nullptr;
    std::uint64_t moduleBase = 0;
    const bool hasModule = sources.FindModule(code, modulePath, moduleBase);
    if (!hasModule) modulePath = "Unknown";
    if (QyStrICmp(modulePath, previousModule) != 0) {
      text.AppendChar('\n').Append(modulePath, BoundedLength(modulePath, kMaxNameText)).AppendChar(' ');
      if (hasModule && sources.GetBuildTime(modulePath, buildLine, sizeof buildLine)) text.Append(buildLine);
      text.AppendChar('\n');
      CopyText(previousModule, sizeof previousModule, modulePath);
      if (hasModule) {
        MakeMapPath(modulePath, mapPath, sizeof mapPath);
      } else {
        // Clearing the path keeps frames without a module from being looked up in the previous
        // module's map.
        mapPath[0] = '\0';
      }
    }
    text.Append("   0x").AppendHex(code, 16, false);
    // Without a module the base is still 0, and the offset would only repeat the address.
    if (hasModule) text.Append(" (+0x").AppendHex(code - moduleBase, 1, false).AppendChar(')');
    text.Append("  ");
    const char* file = nullptr;
    int line = 0;
    if (sources.SourceLine(code, file, line)) {
      text.Append(file, BoundedLength(file, kMaxNameText)).AppendChar('(').AppendSigned(line).Append("): ");
    }

    const char* function = nullptr;
    bool named = false;
    const char* symbol = nullptr;
    if (sources.SymbolName(code, symbol)) {
      named = true;
      // A symbol that cannot be demangled is printed as it is.
      function = sources.Demangle(symbol, name, sizeof name) ? name : symbol;
    }
    if (mapPath[0] && sources.FindInMapFile(mapPath, code, mapName, sizeof mapName)) {
      function = mapName;
      named = true;
    }
    // With no name from either source, function is still null, so the address is written in its
    // place and the line is closed here.
    if (!named) {
      text.Append("0x").AppendHex(code, 16, false).AppendChar('\n');
      continue;
    }
    text.Append(function, BoundedLength(function, kMaxNameText)).AppendChar('\n');
  }
}

// For the user name "user" at 14:05:09 on 3 July 2024 this gives "userDoVirode[14 05 09  03 07
// 2024]", with two blanks between time and date.
void QyBugReport::MakeReference(const char* userName, const platform::UtcTime& time, char* out,
                                std::size_t capacity) {
  platform::SignalSafeText text(out, capacity);
  text.Append(userName)
      .Append("DoVirode[")
      .AppendUnsigned(static_cast<unsigned>(time.hour), 2)
      .AppendChar(' ')
      .AppendUnsigned(static_cast<unsigned>(time.minute), 2)
      .AppendChar(' ')
      .AppendUnsigned(static_cast<unsigned>(time.second), 2)
      .Append("  ")
      .AppendUnsigned(static_cast<unsigned>(time.day), 2)
      .AppendChar(' ')
      .AppendUnsigned(static_cast<unsigned>(time.month), 2)
      .AppendChar(' ')
      .AppendUnsigned(static_cast<unsigned>(time.year), 4)
      .AppendChar(']');
}

bool QyBugReport::MakeFileName(const char* directory, const char* reference, std::uint32_t counter,
                               char (&out)[FILE_NAME_SIZE]) {
  platform::SignalSafeText text(out, FILE_NAME_SIZE);
  const char* folder = directory ? directory : "";
  text.Append(folder);
  const std::size_t folderLength = std::strlen(folder);
  // Counts the folder and its separator as they would be uncut: "/tmp" and "/tmp/" both give 5.
  std::size_t prefix = folderLength;
  if (folderLength > 0 && folder[folderLength - 1] != '/' && folder[folderLength - 1] != '\\') {
    text.AppendChar('/');
    ++prefix;
  }
  text.Append(reference).AppendChar(' ').AppendUnsigned(counter).Append(".txt");
  // True once at least one character of the reference fits. A 258-character folder without a final
  // slash gives prefix 259, which the cut length of 259 does not exceed, so the name is refused.
  return text.Length() > prefix;
}

void QyBugReport::MakeAnnouncement(const char* reference, const char* fileName, char* out,
                                   std::size_t capacity) {
  platform::SignalSafeText text(out, capacity);
  // The file name comes last, so a reference too long for the buffer pushes it out first.
  text.Append(
          "A bug report will be created, saved to a file, and copied to the clipboard.\n"
          "Application will now terminate.\nBug Reference:")
      .Append(reference)
      .Append("\nBug report file: \"")
      .Append(fileName)
      .Append("\"\n");
}

// No failure stops the later steps. The clipboard is filled before the announcement, so the text
// is already there if that box blocks, and the file is opened only after the box returns.
void QyBugReport::Deliver(QyBugReportDelivery& delivery, const char* text, std::size_t length,
                          const char* reference, const char* fileName, bool saved, bool nameUsable) {
  if (!saved) delivery.ShowMessage(kSaveFailedText, kFailureCaption, platform::MessageBoxIcon::Error);
  if (!delivery.CopyToClipboard(text, length)) {
    delivery.ShowMessage(kClipboardFailedText, kFailureCaption, platform::MessageBoxIcon::Error);
  }
  char announcement[1024];
  MakeAnnouncement(reference, fileName, announcement, sizeof announcement);
  delivery.ShowMessage(announcement, kAnnouncementCaption, platform::MessageBoxIcon::Warning);
  if (nameUsable) delivery.OpenFile(fileName);
}
