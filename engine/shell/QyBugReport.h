#pragma once
// The text of a crash report, its file and its delivery to the user.

#include <cstddef>
#include <cstdint>

#include "platform/posix/CrashSignals.h"
#include "platform/posix/ProcessInfo.h"
#include "platform/posix/SignalSafeText.h"

class QyBugReportDelivery;
class QyBugReportSources;
class QyDefNode;

/// What the crash handler gathered for one report.
struct QyBugReportFacts {
  const char* m_pcApplicationName = "";
  const char* m_pcUserName = "";
  const char* m_pcMachineName = "";
  /// The time the report was made.
  platform::UtcTime m_SentAt;
  /// The running program's path.
  const char* m_pcProgramPath = "";
  /// The head of the file manager's definition list, or null.
  const QyDefNode* m_pFileManagerDefinitions = nullptr;
  /// The application's error text (read up to its buffer size).
  const char* m_pcErrorText = "";
  std::uint32_t m_uiExceptionCode = 0;
  /// The instruction that faulted.
  std::uint64_t m_uExceptionAddress = 0;
  platform::CrashRegisters m_Registers;
  /// Time since the program started.
  std::uint64_t m_uSessionMilliseconds = 0;
};

/// A crash report: one text in a buffer that the caller provides, written
/// without allocation, locale or lock, so that its first form can be made
/// inside the signal handler. Its layout:
///
///   star line (103 '*'), "Application", "UserName", "MachineName", "Sent At"
///   (UTC), two star lines, the file manager's definitions, star line, the
///   headline "<program> unhandled exception 0x<code>", the application's
///   error text, the exception address and description, the registers
///   (x86-64: RAX-R15, RBP, RSP, RIP, EFLAGS, the x87 state and ST0-ST7),
///   star line, the frame-pointer walk (one block per level with module,
///   address and its offset in the module, function, file and line), the
///   unwinder's walk when the first got through no level, "Ended stack
///   trace", star line, the session length, star line, the handler's
///   version and a last star line.
///
/// Function texts are the names alone: on x86-64 arguments travel in
/// registers, so stack words above a frame are no argument values. The text
/// is cut where the buffer ends, but the walks stop early enough that the
/// closing lines always fit. One thread at a time.
class QyBugReport {
 public:
  /// Size of a report file name buffer: 259 characters and the terminator.
  static constexpr std::size_t FILE_NAME_SIZE = 260;

  /// A report written into `buffer` of `capacity` bytes (more than 32 KiB,
  /// so that there is room for more than the closing lines).
  QyBugReport(char* buffer, std::size_t capacity);

  /// Writes the whole report from the facts, replacing any earlier text.
  void Write(const QyBugReportFacts& facts, QyBugReportSources& sources);

  const char* GetText() const { return m_Text.Text(); }
  std::size_t GetLength() const { return m_Text.Length(); }

  /// The bug reference "<user>DoVirode[hh mm ss  dd MM yyyy]".
  static void MakeReference(const char* userName, const platform::UtcTime& time, char* out,
                            std::size_t capacity);
  /// The report file's name "<directory>/<reference> <counter>.txt", cut at
  /// 259 characters; a '/' is put behind the directory unless it ends in '/'
  /// or '\' (an empty directory leaves the name relative). Returns false
  /// when the cut reaches into the directory, so the name no longer names a
  /// file in it (the report is then not saved under it).
  static bool MakeFileName(const char* directory, const char* reference, std::uint32_t counter,
                           char (&out)[FILE_NAME_SIZE]);
  /// The text of the box that announces the report.
  static void MakeAnnouncement(const char* reference, const char* fileName, char* out, std::size_t capacity);

  /// Delivers a saved (or unsaved) report: a failure box when it was not
  /// saved, the clipboard (a failure box when it refuses), the announcement
  /// box, and the opening of the file, tried whenever `nameUsable` says the
  /// name is the one `MakeFileName` accepted (never a name that a cut may
  /// have turned into another file's).
  static void Deliver(QyBugReportDelivery& delivery, const char* text, std::size_t length,
                      const char* reference, const char* fileName, bool saved, bool nameUsable);

 private:
  // The room kept free for the lines after the stack walks: more than one
  // walk level can take (its texts are cut at 4,096 characters each).
  static constexpr std::size_t kTailReserve = 16384;

  bool HasRoom() const { return m_Text.Remaining() > kTailReserve; }
  void AppendStarLine();
  void AppendPointer(std::uint64_t value);
  void WriteRegisters(const platform::CrashRegisters& registers);
  // Returns whether at least one level was walked.
  bool WriteFramePointerWalk(const QyBugReportFacts& facts, QyBugReportSources& sources);
  void WriteUnwindWalk(const QyBugReportFacts& facts, QyBugReportSources& sources);

  platform::SignalSafeText m_Text;
};
