#pragma once
// Stack walking over saved frame pointers and source-line lookup of code
// addresses, for the fatal-error report. The program is built with frame
// pointers, so every frame record holds the caller's frame pointer in its first
// word and the return address into the caller in its second.

/// Reads frame records of the calling thread and finds the source file and line
/// of code addresses (from the program's own DWARF line tables).
class PlatformStackTrace {
 public:
  /// One frame record: the caller's frame pointer and the return address.
  struct FrameRecord {
    const void* callerFrame = nullptr;
    const void* returnAddress = nullptr;
  };

  /// Reads the frame record at `frame`. False, without touching memory, when the
  /// record is not aligned or does not lie wholly on the calling thread's stack,
  /// so a broken chain ends the walk instead of faulting.
  static bool ReadFrameRecord(const void* frame, FrameRecord& record);

  /// The source file and line of the instruction at `address`. The file text
  /// lives as long as the process. False when the address lies in no module
  /// the process loaded, the program has no line information for it, or the
  /// debug information cannot be read.
  /// Thread-safe; the debug information is loaded on the first call.
  static bool SourceLineOfAddress(const void* address, const char*& file, int& line);
};
