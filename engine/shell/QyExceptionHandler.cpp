/*
 * Turns a fatal signal into a bug report that is saved to a file and then delivered to the user.
 * `Install` gathers what a report needs and registers `OnCrashSignal`, which lets one thread at a
 * time through to `Filter`. `Filter` fills one shared buffer twice, first from sources without
 * symbols and then from sources with them, saving after each pass so that trouble in the second
 * leaves the first to fall back on. The sources call back into the handler's own static helpers
 * for build times and map files. Without a prior `Install`, `Filter` makes no report and only
 * returns the disposition.
 */
#include "engine/shell/QyExceptionHandler.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "engine/common/QyString.h"
#include "engine/core/QyApp.h"
#include "engine/core/QyFileManager.h"
#include "engine/render/QyWindowManager.h"
#include "engine/shell/QyBugReport.h"
#include "engine/shell/QyBugReportDelivery.h"
#include "engine/shell/QyBugReportSources.h"
#include "engine/shell/QyMapFile.h"
#include "platform/Platform.h"
#include "platform/posix/CrashSymbols.h"
#include "platform/posix/PlatformFile.h"
#include "platform/posix/ProcessInfo.h"
#include "platform/posix/ProcessModules.h"
#include "platform/posix/SafeMemory.h"
#include "platform/posix/SignalSafeText.h"

namespace {

// The disposition that ends the process after a report.
constexpr std::uint32_t kEndProcess = 2;
// The report's buffer: far more than a report of a few hundred frames needs.
constexpr std::size_t kReportSize = 1u << 20;
// Time allowed for completing the first report with symbols.
constexpr unsigned kCompletionSeconds = 20;
// Time allowed for delivering the report (clipboard, message box, viewer):
// enough to read the box, and bounded, since a crash while the allocator or
// the desktop library held a lock would otherwise leave a process that never
// ends.
std::atomic<unsigned> g_deliverySeconds{120};
constexpr std::size_t kDirectorySize = 4096 + 1;
constexpr std::size_t kReferenceSize = 512;

// `Filter` reads this once at its start, so a change during a report does not affect that report.
// Any value other than `kEndProcess` is handed back to the caller of `Filter`.
std::atomic<std::uint32_t> g_disposition{0};

// Taken while static objects are constructed, before the main body runs.
const std::uint64_t g_startMilliseconds = platform::ProcessInfo::MonotonicMilliseconds();

// What `Install` prepares for a report; never freed, so that a fault during
// the process's exit can still be reported.
struct Prepared {
  // The three strings are fetched at `Install`, so that at crash time `Filter` only has to take
  // pointers to them.
  std::string userName;
  std::string machineName;
  std::string programPath;
  // Holds `kReportSize` bytes and is shared by both passes. `OnCrashSignal` also reads it directly
  // when a fault interrupts the first pass.
  std::unique_ptr<char[]> report;
  platform::ProcessModules modules;
};
// Null until the first `Install` has filled the structure. A non-null value also tells later
// `Install` calls that the preparation is done.
std::atomic<Prepared*> g_prepared{nullptr};

// Goes into the making of the file name and advances only after delivery, so it keeps one value
// throughout a report.
std::uint32_t g_reportCounter = 0;
// Static, because the name must outlive `Filter`: `GetReportFileName` still returns it afterwards.
char g_fileName[QyBugReport::FILE_NAME_SIZE] = "";

// The thread making a report (0: none), and the report file's handle while
// the first report is being written (-1: none).
std::atomic<long> g_reportingThread{0};
std::atomic<int> g_partialFile{-1};

// The delivery of the desktop: the platform's boxes, clipboard and opener.
class DesktopDelivery final : public QyBugReportDelivery {
 public:
  void ShowMessage(const char* text, const char* caption, platform::MessageBoxIcon icon) override {
    if (platform::Platform* current = platform::CurrentPlatformOrNull()) {
      current->messageBoxes().Show(nullptr, text, caption, icon);
      return;
    }
    // With no platform object there is no box to show, so the text goes to the error stream and is
    // flushed at once, as the process may end without the usual stream clean-up.
    std::fprintf(stderr, "%s: %s\n", caption, text);
    std::fflush(stderr);
  }
  bool CopyToClipboard(const char* text, std::size_t length) override {
    platform::Platform* current = platform::CurrentPlatformOrNull();
    return current && current->clipboard().SetText(std::string_view(text, length));
  }
  void OpenFile(const char* path) override {
    if (platform::Platform* current = platform::CurrentPlatformOrNull())
      current->desktopFiles().OpenFile(path);
  }
};
DesktopDelivery g_desktopDelivery;
// Null selects `g_desktopDelivery`.
std::atomic<QyBugReportDelivery*> g_delivery{nullptr};

QyBugReportDelivery& CurrentDelivery() {
  // Loaded once into a local, so that the test and the dereference use the same pointer even if
  // `SetDelivery` runs in between.
  QyBugReportDelivery* delivery = g_delivery.load();
  return delivery ? *delivery : g_desktopDelivery;
}

// The first report's view of the process: memory, modules and build times,
// all read with system calls only.
class SignalSafeSources : public QyBugReportSources {
 public:
  // Keeps a reference only, so the module table must outlive this object. `Filter` passes the one
  // in `Prepared`, which is never freed.
  explicit SignalSafeSources(const platform::ProcessModules& modules) : m_Modules(modules) {}

  bool ReadMemory(std::uint64_t address, void* out, std::size_t size) override {
    return platform::SafeMemory::Read(address, out, size);
  }
  bool FindModule(std::uint64_t address, const char*& path, std::uint64_t& base) override {
    platform::ProcessModules::Module module;
    // When no module is found, `path` and `base` keep the caller's values.
    if (!m_Modules.Find(address, module)) return false;
    path = module.path;
    base = module.base;
    return true;
  }
  bool GetBuildTime(const char* modulePath, char* out, std::size_t capacity) override {
    return QyExceptionHandler::GetBuildTime(modulePath, out, capacity);
  }
  // This and the next four overrides report "nothing found", which keeps symbols, map files and
  // the unwinder out of the first pass. `CompleteSources` replaces exactly these five and inherits
  // the rest.
  bool SymbolName(std::uint64_t, const char*&) override { return false; }
  bool SourceLine(std::uint64_t, const char*&, int&) override { return false; }
  bool Demangle(const char*, char*, std::size_t) override { return false; }
  bool FindInMapFile(const char*, std::uint64_t, char*, std::size_t) override { return false; }
  std::size_t UnwindStack(std::uint64_t*, std::size_t) override { return 0; }

 private:
  const platform::ProcessModules& m_Modules;
};

// The completed report's view: symbols, lines, map files and the unwinder too.
class CompleteSources final : public SignalSafeSources {
 public:
  using SignalSafeSources::SignalSafeSources;

  bool SymbolName(std::uint64_t address, const char*& name) override {
    return platform::CrashSymbols::SymbolName(address, name);
  }
  bool SourceLine(std::uint64_t address, const char*& file, int& line) override {
    return platform::CrashSymbols::SourceLine(address, file, line);
  }
  bool Demangle(const char* name, char* out, std::size_t capacity) override {
    return platform::CrashSymbols::Demangle(name, out, capacity);
  }
  bool FindInMapFile(const char* mapPath, std::uint64_t address, char* out, std::size_t capacity) override {
    return QyExceptionHandler::FindInMapFile(mapPath, address, out, capacity);
  }
  std::size_t UnwindStack(std::uint64_t* out, std::size_t capacity) override {
    // Walks the stack of whichever thread calls it, so the completed report has to be written on
    // the thread that crashed, as `Filter` does when run from the signal handler.
    return platform::CrashSymbols::UnwindCallingThread(out, capacity);
  }
};

// A short write counts as failure. The length is cast to the signed type of the result, so a
// negative result cannot match it.
bool WriteWhole(platform::PlatformFile& file, const char* text, std::size_t length) {
  return file.IsOpen() && file.Write(text, length) == static_cast<std::int64_t>(length);
}

// The signal handler's entry.
void OnCrashSignal(const platform::CrashEvent& event) {
  // The thread id decides between three cases. If the owner is 0, this thread claims the report.
  // If thread 41 owns it and 41 faults again, the fault came from the reporting itself; if thread
  // 57 faults meanwhile, it must wait.
  const long self = platform::ProcessInfo::ThreadId();
  long reporting = 0;
  // On failure the exchange stores the current owner's id in `reporting`, which the next test
  // relies on.
  if (!g_reportingThread.compare_exchange_strong(reporting, self)) {
    if (reporting == self) {
      // A fault while reporting: save what the first report holds, and end.
      const int handle = g_partialFile.exchange(-1);
      const Prepared* prepared = g_prepared.load();
      // The handle is valid only while the first pass is filling the buffer. A fault during the
      // completed pass finds -1 here, so the file saved by the first pass is not written to.
      if (handle >= 0 && prepared) {
        platform::PlatformFile partial(handle);
        // The interrupted report object is out of reach here, so the length is taken from the
        // buffer itself, with the scan bounded by its size.
        partial.Write(prepared->report.get(), strnlen(prepared->report.get(), kReportSize));
      }
      // Ends without running exit handlers or static destructors, which could fault again or wait
      // on a lock the interrupted code holds.
      std::_Exit(255);
    }
    // Another thread is reporting; its report ends the process.
    for (;;) platform::ProcessInfo::SleepMilliseconds(1000);
  }
  QyExceptionHandler::Filter(event);
  // Reached only if `Filter` returns, that is, for a disposition other than `kEndProcess`.
  // Releasing the claim lets a later crash be reported.
  g_reportingThread.store(0);
}

}  // namespace

// A repeated call changes the disposition and nothing else; the prepared data and the signal
// handler stay as they are.
void QyExceptionHandler::Install(std::uint32_t disposition) {
  g_disposition.store(disposition);
  if (g_prepared.load()) return;

  auto* prepared = new Prepared;
  prepared->userName = platform::ProcessInfo::UserName();
  prepared->machineName = platform::ProcessInfo::MachineName();
  prepared->programPath = platform::ProcessInfo::ProgramPath();
  prepared->report.reset(new char[kReportSize]);
  // Makes the buffer an empty string, so that its length is 0 if it is read before any report text
  // exists.
  prepared->report[0] = '\0';
  prepared->modules.ReadSelf();
  platform::SafeMemory::Prepare();
  // Published only when complete, and before the signal handler is registered, so a crash right
  // after registration finds everything in place.
  g_prepared.store(prepared);
  platform::CrashSignals::Install(&OnCrashSignal);
}

std::uint32_t QyExceptionHandler::GetDisposition() {
  return g_disposition.load();
}

// Makes, saves and delivers one report, then either ends the process or returns the disposition.
// Both passes use the same facts, so they describe the same moment.
std::int32_t QyExceptionHandler::Filter(const platform::CrashEvent& event) {
  Prepared* prepared = g_prepared.load();
  const std::uint32_t disposition = g_disposition.load();
  if (!prepared) return static_cast<std::int32_t>(disposition);

  // Message boxes cannot be seen over a full-screen picture.
  if (QyWindowManager* windows = QyWindowManager::Find()) windows->RequestWindowed();
  platform::ProcessInfo::SleepMilliseconds(100);

  char directory[kDirectorySize];
  platform::ProcessInfo::WorkingDirectory(directory, sizeof directory);
  const platform::UtcTime now = platform::ProcessInfo::UtcNow();
  char reference[kReferenceSize];
  QyBugReport::MakeReference(prepared->userName.c_str(), now, reference, sizeof reference);
  // If no usable name results, no file is opened, but both passes still fill the buffer and the
  // delivery is told through `nameUsable`.
  const bool nameUsable = QyBugReport::MakeFileName(directory, reference, g_reportCounter, g_fileName);

  QyBugReportFacts facts;
  QyApp* app = QyApp::Find();
  // `facts` stores only a pointer to the text, so this local string must live until the second
  // `report.Write` is done.
  const QyString applicationName = app ? app->GetName() : QyString();
  facts.m_pcApplicationName = applicationName.GetText();
  facts.m_pcUserName = prepared->userName.c_str();
  facts.m_pcMachineName = prepared->machineName.c_str();
  // The same time went into the reference, so the report and its reference agree.
  facts.m_SentAt = now;
  facts.m_pcProgramPath = prepared->programPath.c_str();
  if (QyFileManager* files = QyFileManager::Find())
    facts.m_pFileManagerDefinitions = files->GetFirstDefNode();
  facts.m_pcErrorText = QyApp::GetErrorText();
  facts.m_uiExceptionCode = event.exceptionCode;
  facts.m_uExceptionAddress = event.registers.rip;
  facts.m_Registers = event.registers;
  // Both readings come from the monotonic clock, so setting the system clock does not distort the
  // result: a start at 5000 and a crash at 65000 give a session of 60000 ms.
  facts.m_uSessionMilliseconds = platform::ProcessInfo::MonotonicMilliseconds() - g_startMilliseconds;

  // The first report: signal-safe, with what the module table and the raw
  // stack give. Libraries loaded since `Install` are read into the table now.
  prepared->modules.ReadSelf();
  QyBugReport report(prepared->report.get(), kReportSize);
  bool saved = false;
  {
    platform::PlatformFile file =
        nameUsable ? platform::PlatformFile::CreateForWriting(g_fileName) : platform::PlatformFile();
    // Published before the report is filled, so that a fault inside `report.Write` can still put
    // the text made so far into the open file.
    g_partialFile.store(file.GetHandle());
    SignalSafeSources safe(prepared->modules);
    report.Write(facts, safe);
    // Withdrawn before the normal write, so that a fault during that write does not add the text a
    // second time.
    g_partialFile.store(-1);
    saved = WriteWhole(file, report.GetText(), report.GetLength());
  }

  // The completed report replaces it, as far as it gets in time.
  platform::CrashSignals::ArmWatchdog(kCompletionSeconds);
  // The result is not needed: if symbols cannot be set up, the second pass still runs with
  // whatever its sources can supply. The call must come before that pass, which asks for symbols.
  InitSymbols();
  CompleteSources complete(prepared->modules);
  report.Write(facts, complete);
  if (nameUsable) {
    platform::PlatformFile file = platform::PlatformFile::CreateForWriting(g_fileName);
    // `saved` changes only if the file could be opened again. If the first pass saved its report
    // and reopening fails, it stays true.
    if (file.IsOpen()) saved = WriteWhole(file, report.GetText(), report.GetLength());
  }

  // The delivery stays under a watchdog too: the report is on disk already,
  // and the process ends with status 255 when the watchdog fires.
  platform::CrashSignals::ArmWatchdog(g_deliverySeconds.load());
  QyBugReport::Deliver(CurrentDelivery(), report.GetText(), report.GetLength(), reference, g_fileName, saved,
                       nameUsable);
  // Counted after delivery, so the next report gets a different number for its file name.
  ++g_reportCounter;
  if (disposition == kEndProcess) std::_Exit(255);
  // Needed when the process goes on; otherwise the watchdog armed for the delivery would end it
  // later.
  platform::CrashSignals::DisarmWatchdog();
  return static_cast<std::int32_t>(disposition);
}

// Returns string literals, so the caller neither frees nor copies them and no memory is allocated
// during a crash.
const char* QyExceptionHandler::GetExceptionName(std::uint32_t code) {
  switch (code) {
    case platform::CRASH_DATATYPE_MISALIGNMENT:
      return "EXCEPTION_DATATYPE_MISALIGNMENT:  The thread tried to read or write data that is misaligned on "
             "hardware that does not provide alignment. ";
    case platform::CRASH_BREAKPOINT:
      return "EXCEPTION_BREAKPOINT:  A breakpoint was encountered. ";
    case platform::CRASH_SINGLE_STEP:
      return "EXCEPTION_SINGLE_STEP:  A trace trap or other single-instruction mechanism signaled that one "
             "instruction has been executed. ";
    case platform::CRASH_ACCESS_VIOLATION:
      return "EXCEPTION_ACCESS_VIOLATION:  The thread tried to read from or write to a virtual address for "
             "which it does not have the appropriate access.";
    case platform::CRASH_IN_PAGE_ERROR:
      return "EXCEPTION_IN_PAGE_ERROR:  The thread tried to access a page that was not present, and the "
             "system "
             "was unable to load the page.";
    case platform::CRASH_ILLEGAL_INSTRUCTION:
      return "EXCEPTION_ILLEGAL_INSTRUCTION:  The thread tried to execute an invalid instruction. ";
    case platform::CRASH_NONCONTINUABLE_EXCEPTION:
      return "EXCEPTION_NONCONTINUABLE_EXCEPTION:  The thread tried to continue execution after a "
             "noncontinuable exception occurred. ";
    case platform::CRASH_INVALID_DISPOSITION:
      return "EXCEPTION_INVALID_DISPOSITION:  An exception handler returned an invalid disposition to the "
             "exception dispatcher. Programmers using a high-level language such as C should never encounter "
             "this exception. ";
    case platform::CRASH_ARRAY_BOUNDS_EXCEEDED:
      return "EXCEPTION_ARRAY_BOUNDS_EXCEEDED:  The thread tried to access an array element that is out of "
             "bounds and the underlying hardware supports bounds checking.";
    case platform::CRASH_FLT_DENORMAL_OPERAND:
      return "EXCEPTION_FLT_DENORMAL_OPERAND:  One of the operands in a floating-point operation is "
             "denormal. "
             "A denormal value is one that is too small to represent as a standard floating-point value. ";
    case platform::CRASH_FLT_DIVIDE_BY_ZERO:
      return "EXCEPTION_FLT_DIVIDE_BY_ZERO:  The thread tried to divide a floating-point value by a "
             "floating-point divisor of zero. ";
    case platform::CRASH_FLT_INEXACT_RESULT:
      return "EXCEPTION_FLT_INEXACT_RESULT:  The result of a floating-point operation cannot be represented "
             "exactly as a decimal fraction. ";
    case platform::CRASH_FLT_INVALID_OPERATION:
      return "EXCEPTION_FLT_INVALID_OPERATION:  This exception represents any floating-point exception not "
             "included in this list. ";
    case platform::CRASH_FLT_OVERFLOW:
      return "EXCEPTION_FLT_OVERFLOW:  The exponent of a floating-point operation is greater than the "
             "magnitude allowed by the corresponding type. ";
    case platform::CRASH_FLT_STACK_CHECK:
      return "EXCEPTION_FLT_STACK_CHECK:  The stack overflowed or underflowed as the result of a "
             "floating-point operation. ";
    case platform::CRASH_FLT_UNDERFLOW:
      return "EXCEPTION_FLT_UNDERFLOW:  The exponent of a floating-point operation is less than the "
             "magnitude "
             "allowed by the corresponding type. ";
    case platform::CRASH_INT_DIVIDE_BY_ZERO:
      return "EXCEPTION_INT_DIVIDE_BY_ZERO:  The thread tried to divide an integer value by an integer "
             "divisor "
             "of zero. ";
    case platform::CRASH_INT_OVERFLOW:
      return "EXCEPTION_INT_OVERFLOW:  The result of an integer operation caused a carry out of the most "
             "significant bit of the result. ";
    case platform::CRASH_PRIV_INSTRUCTION:
      return "EXCEPTION_PRIV_INSTRUCTION:  The thread tried to execute an instruction whose operation is not "
             "allowed in the current machine mode. ";
    case platform::CRASH_STACK_OVERFLOW:
      return "EXCEPTION_STACK_OVERFLOW:  The thread used up its stack. ";
    // Codes not listed share one general text, so the result is never null.
    default:
      return "Unknown excecption. ";
  }
}

bool QyExceptionHandler::InitSymbols() {
  return platform::CrashSymbols::Initialise();
}

// Takes the module file's modification time as its build time, so anything that touches the file
// changes what the report shows. The line starts with a line break, so it can be appended straight
// after other text, and puts the day before the month.
bool QyExceptionHandler::GetBuildTime(const char* modulePath, char* out, std::size_t capacity) {
  if (!out || capacity == 0) return false;
  // Emptied before the time is looked up, so a caller that ignores a false result still reads an
  // empty string.
  out[0] = '\0';
  platform::UtcTime built;
  if (!platform::ProcessInfo::FileModifiedTime(modulePath, built)) return false;
  platform::SignalSafeText text(out, capacity);
  text.Append("\nBuilt       : ")
      .AppendUnsigned(static_cast<unsigned>(built.day), 2)
      .AppendChar('/')
      .AppendUnsigned(static_cast<unsigned>(built.month), 2)
      .AppendChar('/')
      .AppendUnsigned(static_cast<unsigned>(built.year), 4)
      .AppendChar(' ')
      .AppendUnsigned(static_cast<unsigned>(built.hour))
      .AppendChar(':')
      .AppendUnsigned(static_cast<unsigned>(built.minute), 2)
      .AppendChar(' ');
  return true;
}

bool QyExceptionHandler::FindInMapFile(const char* mapPath, std::uint64_t address, char* out,
                                       std::size_t capacity) {
  // Hands over the delivery current at the time of the call, so one set through `SetDelivery` also
  // applies to the map file search.
  return QyMapFile::FindName(mapPath, address, out, capacity, &CurrentDelivery());
}

// Copies readable text from an address that may be invalid. `out` must have room for `size` bytes,
// or for `STRING_BUFFER_SIZE` if that is less, and for at least one byte even when `size` is 0.
// Sizes 0 and 1 give false, since one byte would leave room only for the terminator.
bool QyExceptionHandler::ReadMemory(std::uint64_t address, std::uint32_t size, char* out) {
  if (!out) return false;
  out[0] = '\0';
  if (size > STRING_BUFFER_SIZE) size = STRING_BUFFER_SIZE;
  // Halving the size on failure still gets the start of a string that lies close to the end of
  // readable memory. With 20 readable bytes and a size of 64, the reads of 64 and 32 fail and the
  // read of 16 succeeds.
  for (; size >= 2; size /= 2) {
    if (!platform::SafeMemory::Read(address, out, size)) continue;
    // Without a control character the last byte read gives way to the terminator, so a read of 16
    // yields at most 15 characters.
    std::uint32_t end = size - 1;
    for (std::uint32_t i = 0; i < size; ++i) {
      // Stops at the first byte below 32, which covers the terminating zero as well as line breaks
      // and tabs. The cast keeps bytes from 128 up from counting as negative and ending the text
      // early.
      if (static_cast<unsigned char>(out[i]) < 32) {
        end = i;
        break;
      }
    }
    out[end] = '\0';
    return true;
  }
  return false;
}

// Stores the pointer without taking ownership, so the object must stay alive while it is set. Null
// brings back the desktop delivery.
void QyExceptionHandler::SetDelivery(QyBugReportDelivery* delivery) {
  g_delivery.store(delivery);
}

QyBugReportDelivery& QyExceptionHandler::GetDelivery() {
  return CurrentDelivery();
}

void QyExceptionHandler::SetDeliveryBound(unsigned seconds) {
  // Raises 0 to 1, so the watchdog is never armed with a zero time. `Filter` reads the value when
  // it starts a delivery, so a change made during one applies to the next.
  g_deliverySeconds.store(seconds < 1 ? 1 : seconds);
}

std::uint32_t QyExceptionHandler::GetReportCounter() {
  return g_reportCounter;
}

// Points into the static buffer, which the next report overwrites; a caller that needs the name
// for longer must copy it. Empty before the first report.
const char* QyExceptionHandler::GetReportFileName() {
  return g_fileName;
}
