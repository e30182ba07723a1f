#pragma once
// The crash reporter: turns a fatal processor fault anywhere in the process
// into a bug report file, announces it and ends the process.

#include <cstddef>
#include <cstdint>

#include "platform/posix/CrashSignals.h"

class QyBugReportDelivery;

/// The process's crash reporter.
///
/// `Install` prepares everything a report needs that cannot be had safely
/// once the process has crashed (the user and machine names, the program's
/// path, the module table, a 1 MiB report buffer, an alternate signal stack)
/// and catches the fatal signals (see `platform::CrashSignals`). On a fault:
///  1. the window manager is asked for windowed mode, then 100 ms pass;
///  2. the report file's name is made in the working folder
///     ("<user>DoVirode[hh mm ss  dd MM yyyy] <counter>.txt", UTC);
///  3. a first report, with raw addresses, module offsets, registers and
///     build times, is written with signal-safe code and saved;
///  4. it is completed with symbols, source lines, map-file names and the
///     unwinder's walk, and saved again over the first; this part may wait
///     on locks the crashed thread held, so it runs under a 20 s watchdog
///     that ends the process with the first report on disk;
///  5. the report goes to the clipboard, the "Program Error..." box (after
///     the save, with the file's final name) and the user's viewer (the
///     platform's desktop service); this too may wait on such locks (or on
///     a user who never answers the box), so it runs under a watchdog of
///     its own (120 s unless set) that ends the process with status 255;
///  6. with disposition 2 the process ends at once with status 255.
/// A second fault on the reporting thread ends the process at once (what was
/// written of the first report is saved); a fault on another thread while a
/// report is being made waits for that report to end the process.
class QyExceptionHandler {
 public:
  /// Installs the reporter for the process and stores the disposition; 2
  /// means that the process ends after a report. The engine passes 2. The
  /// preparation and the signal handlers are made once; later calls change
  /// the disposition only. Main thread, before other threads start.
  static void Install(std::uint32_t disposition);

  /// The disposition given to `Install`; 0 before.
  static std::uint32_t GetDisposition();

  /// Writes, saves and delivers the report of one fault. With disposition 2
  /// the process ends here (status 255, no static clean-up); otherwise the
  /// disposition is returned and the fault's default action follows.
  /// Called by the signal handler.
  static std::int32_t Filter(const platform::CrashEvent& event);

  /// The fixed description of an exception code: the code's name, a colon,
  /// two blanks and its description; "Unknown excecption. " for codes
  /// outside the table.
  static const char* GetExceptionName(std::uint32_t code);

  /// Prepares the symbol reader once; whether it is ready.
  static bool InitSymbols();

  /// The build line of a module file from its modification time, in UTC:
  /// "\nBuilt       : dd/MM/yyyy h:mm "; false when the file cannot be
  /// examined. Signal-safe.
  static bool GetBuildTime(const char* modulePath, char* out, std::size_t capacity);

  /// The function name a linker map file gives for an address (see
  /// `QyMapFile::FindName`); a long line is announced through the delivery
  /// in force.
  static bool FindInMapFile(const char* mapPath, std::uint64_t address, char* out, std::size_t capacity);

  /// Size of the string buffer that `ReadMemory` fills.
  static constexpr std::uint32_t STRING_BUFFER_SIZE = 256;
  /// Reads a text at `address`: up to `size` bytes (at most 256); when the
  /// read fails, half as many, and so on down to 2 bytes. The text read is
  /// cut at its first character below 32, or, when it has none, loses its
  /// last byte; `out` (256 bytes) receives it zero-ended. False when nothing
  /// could be read.
  static bool ReadMemory(std::uint64_t address, std::uint32_t size, char* out);

  /// Puts a delivery in place of the platform's (not owned; null restores
  /// the platform's). For tests, so that no box, clipboard or program of
  /// the desktop is used.
  static void SetDelivery(QyBugReportDelivery* delivery);
  /// The delivery in force: the one set, else the platform's (its message
  /// boxes, clipboard and desktop service for opening files).
  static QyBugReportDelivery& GetDelivery();

  /// The time the delivery of a report may take before the watchdog ends
  /// the process (at least 1 s; 120 s unless set).
  static void SetDeliveryBound(unsigned seconds);

  /// Reports made so far in this process.
  static std::uint32_t GetReportCounter();
  /// The name of the last report file; empty before the first.
  static const char* GetReportFileName();
};
