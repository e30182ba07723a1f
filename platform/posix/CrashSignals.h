#pragma once
// The processor faults that end the program (bad memory access, bus error,
// illegal instruction, arithmetic fault, abort), caught on an alternate stack
// and described in the exception vocabulary the crash report uses.

#include <cstdint>

namespace platform {

/// Exception codes of the crash report, one per kind of fault.
enum : std::uint32_t {
  CRASH_DATATYPE_MISALIGNMENT = 0x80000002u,
  CRASH_BREAKPOINT = 0x80000003u,
  CRASH_SINGLE_STEP = 0x80000004u,
  CRASH_ACCESS_VIOLATION = 0xC0000005u,
  CRASH_IN_PAGE_ERROR = 0xC0000006u,
  CRASH_ILLEGAL_INSTRUCTION = 0xC000001Du,
  CRASH_NONCONTINUABLE_EXCEPTION = 0xC0000025u,
  CRASH_INVALID_DISPOSITION = 0xC0000026u,
  CRASH_ARRAY_BOUNDS_EXCEEDED = 0xC000008Cu,
  CRASH_FLT_DENORMAL_OPERAND = 0xC000008Du,
  CRASH_FLT_DIVIDE_BY_ZERO = 0xC000008Eu,
  CRASH_FLT_INEXACT_RESULT = 0xC000008Fu,
  CRASH_FLT_INVALID_OPERATION = 0xC0000090u,
  CRASH_FLT_OVERFLOW = 0xC0000091u,
  CRASH_FLT_STACK_CHECK = 0xC0000092u,
  CRASH_FLT_UNDERFLOW = 0xC0000093u,
  CRASH_INT_DIVIDE_BY_ZERO = 0xC0000094u,
  CRASH_INT_OVERFLOW = 0xC0000095u,
  CRASH_PRIV_INSTRUCTION = 0xC0000096u,
  CRASH_STACK_OVERFLOW = 0xC00000FDu,
  /// An abort: the program ended itself on a failed check.
  CRASH_FATAL_APP_EXIT = 0x40000015u,
};

/// The registers of the faulting thread (x86-64). The "has" flags say which
/// groups the signal context carried.
struct CrashRegisters {
  bool hasInteger = false;
  bool hasControl = false;
  bool hasFloatingPoint = false;
  std::uint64_t rax = 0, rbx = 0, rcx = 0, rdx = 0, rsi = 0, rdi = 0;
  std::uint64_t r8 = 0, r9 = 0, r10 = 0, r11 = 0, r12 = 0, r13 = 0, r14 = 0, r15 = 0;
  std::uint64_t rbp = 0, rsp = 0, rip = 0, eflags = 0;
  /// x87 control, status, abridged tag word and last opcode.
  std::uint16_t fpControl = 0, fpStatus = 0, fpTag = 0, fpOpcode = 0;
  /// x87 last instruction and data addresses.
  std::uint64_t fpInstruction = 0, fpData = 0;
  std::uint32_t mxcsr = 0;
  /// ST0-ST7 (the 80-bit registers) converted to double.
  double st[8] = {};
};

/// One caught fault.
struct CrashEvent {
  int signalNumber = 0;
  /// The kernel's reason code (`si_code`).
  int signalCode = 0;
  /// The exception code the report shows (see `CrashSignals::ExceptionCode`).
  std::uint32_t exceptionCode = 0;
  /// The memory address that faulted (`si_addr`), or 0.
  std::uint64_t faultAddress = 0;
  CrashRegisters registers;
};

/// Handlers for SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGABRT, run on an
/// alternate stack so that a stack overflow can still be reported.
class CrashSignals {
 public:
  /// Called on the faulting thread, on the alternate stack when that thread
  /// has one; may end the process. When it returns, the signal's default
  /// action takes over (the process ends with the usual status and core).
  /// A fault inside the handler enters it again on the same thread.
  using Handler = void (*)(const CrashEvent& event);

  /// Gives the calling thread an alternate signal stack and installs
  /// `handler` for each of the five signals that has no handler function
  /// yet: a handler that is already there (a sanitizer's, a host program's)
  /// stays in place. May be called again to change the handler. Returns
  /// false when nothing could be installed. Not signal-safe.
  static bool Install(Handler handler);

  /// True when the handler is installed for `signalNumber`.
  static bool IsInstalled(int signalNumber);

  /// The exception code of a fault: SIGSEGV is an access violation (a stack
  /// overflow when the address lies within 64 KiB of the stack pointer),
  /// SIGBUS a misalignment or an in-page error, SIGILL an illegal or a
  /// privileged instruction, SIGFPE by its reason (division by zero,
  /// overflow, underflow, inexact, invalid, subscript), SIGABRT a fatal
  /// application exit.
  static std::uint32_t ExceptionCode(int signalNumber, int signalCode, std::uint64_t faultAddress,
                                     std::uint64_t stackPointer);

  /// Reads the registers of a signal context (a `ucontext_t`). Signal-safe.
  static void ReadRegisters(const void* userContext, CrashRegisters& out);

  /// Ends the process with status 255 unless `DisarmWatchdog` comes within
  /// `seconds`: bounds work in a crashed process that may wait forever on a
  /// lock the crashed thread held. Uses the process's alarm timer and
  /// SIGALRM. Signal-safe.
  static void ArmWatchdog(unsigned seconds);
  /// Stops the watchdog. Signal-safe.
  static void DisarmWatchdog();
};

}  // namespace platform
