#include "platform/posix/CrashSignals.h"

#include <signal.h>
#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace platform {

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];

// Room for the report's own work on the alternate stack (formatting, the
// symbol reader, message boxes); pages that are never touched cost nothing.
constexpr std::size_t kAlternateStackSize = 8u << 20;
constexpr std::size_t kGuardSize = 64u << 10;

// A fault whose address lies this close to the stack pointer ran off the stack.
constexpr std::uint64_t kStackOverflowReach = 64u << 10;

std::atomic<CrashSignals::Handler> g_handler{nullptr};
bool g_installed[kSignalCount] = {};

int IndexOf(int signalNumber) {
  for (int i = 0; i < kSignalCount; ++i) {
    if (kSignals[i] == signalNumber) return i;
  }
  return -1;
}

void OnCrashSignal(int signalNumber, siginfo_t* info, void* userContext) {
  CrashEvent event;
  event.signalNumber = signalNumber;
  event.signalCode = info ? info->si_code : 0;
  event.faultAddress = info ? reinterpret_cast<std::uint64_t>(info->si_addr) : 0;
  CrashSignals::ReadRegisters(userContext, event.registers);
  event.exceptionCode =
      CrashSignals::ExceptionCode(signalNumber, event.signalCode, event.faultAddress, event.registers.rsp);
  if (CrashSignals::Handler handler = g_handler.load()) handler(event);

  // The handler let the fault go on: the default action ends the process.
  // A fault recurs by itself when its instruction runs again; a sent signal
  // is raised once more.
  struct sigaction defaultAction;
  std::memset(&defaultAction, 0, sizeof defaultAction);
  defaultAction.sa_handler = SIG_DFL;
  sigemptyset(&defaultAction.sa_mask);
  sigaction(signalNumber, &defaultAction, nullptr);
  if (event.signalCode <= 0 || signalNumber == SIGABRT) raise(signalNumber);
}

bool GiveThreadAlternateStack() {
  void* block = mmap(nullptr, kAlternateStackSize + kGuardSize, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
  if (block == MAP_FAILED) return false;
  // The lowest pages stay inaccessible, so that an overflow of the handler's
  // own stack faults instead of writing into other memory.
  mprotect(block, kGuardSize, PROT_NONE);
  stack_t stack;
  std::memset(&stack, 0, sizeof stack);
  stack.ss_sp = static_cast<char*>(block) + kGuardSize;
  stack.ss_size = kAlternateStackSize;
  if (sigaltstack(&stack, nullptr) != 0) {
    munmap(block, kAlternateStackSize + kGuardSize);
    return false;
  }
  return true;
}

void OnWatchdog(int) {
  _exit(255);
}

}  // namespace

void CrashSignals::ArmWatchdog(unsigned seconds) {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = &OnWatchdog;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_ONSTACK;
  sigaction(SIGALRM, &action, nullptr);
  alarm(seconds);
}

void CrashSignals::DisarmWatchdog() {
  alarm(0);
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(SIGALRM, &action, nullptr);
}

bool CrashSignals::Install(Handler handler) {
  g_handler.store(handler);
  static bool s_bStackGiven = false;
  if (!s_bStackGiven) s_bStackGiven = GiveThreadAlternateStack();

  bool any = false;
  for (int i = 0; i < kSignalCount; ++i) {
    if (g_installed[i]) {
      any = true;
      continue;
    }
    struct sigaction previous;
    if (sigaction(kSignals[i], nullptr, &previous) != 0) continue;
    const bool hasFunction = (previous.sa_flags & SA_SIGINFO)
                                 ? previous.sa_sigaction != nullptr
                                 : (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN);
    if (hasFunction) continue;
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_sigaction = &OnCrashSignal;
    sigemptyset(&action.sa_mask);
    // SA_NODEFER: a fault inside the handler enters it again, so the handler
    // can end the process itself instead of being killed silently.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
    if (sigaction(kSignals[i], &action, nullptr) == 0) {
      g_installed[i] = true;
      any = true;
    }
  }
  return any;
}

bool CrashSignals::IsInstalled(int signalNumber) {
  const int index = IndexOf(signalNumber);
  return index >= 0 && g_installed[index];
}

std::uint32_t CrashSignals::ExceptionCode(int signalNumber, int signalCode, std::uint64_t faultAddress,
                                          std::uint64_t stackPointer) {
  switch (signalNumber) {
    case SIGSEGV: {
      if (signalCode == SEGV_MAPERR && faultAddress != 0) {
        const std::uint64_t distance =
            faultAddress > stackPointer ? faultAddress - stackPointer : stackPointer - faultAddress;
        if (distance <= kStackOverflowReach) return CRASH_STACK_OVERFLOW;
      }
      return CRASH_ACCESS_VIOLATION;
    }
    case SIGBUS:
      return signalCode == BUS_ADRALN ? CRASH_DATATYPE_MISALIGNMENT : CRASH_IN_PAGE_ERROR;
    case SIGILL:
      return (signalCode == ILL_PRVOPC || signalCode == ILL_PRVREG) ? CRASH_PRIV_INSTRUCTION
                                                                    : CRASH_ILLEGAL_INSTRUCTION;
    case SIGFPE:
      switch (signalCode) {
        case FPE_INTDIV:
          return CRASH_INT_DIVIDE_BY_ZERO;
        case FPE_INTOVF:
          return CRASH_INT_OVERFLOW;
        case FPE_FLTDIV:
          return CRASH_FLT_DIVIDE_BY_ZERO;
        case FPE_FLTOVF:
          return CRASH_FLT_OVERFLOW;
        case FPE_FLTUND:
          return CRASH_FLT_UNDERFLOW;
        case FPE_FLTRES:
          return CRASH_FLT_INEXACT_RESULT;
        case FPE_FLTSUB:
          return CRASH_ARRAY_BOUNDS_EXCEEDED;
        default:
          return CRASH_FLT_INVALID_OPERATION;
      }
    case SIGABRT:
      return CRASH_FATAL_APP_EXIT;
    default:
      return 0;
  }
}

void CrashSignals::ReadRegisters(const void* userContext, CrashRegisters& out) {
  out = CrashRegisters();
  if (!userContext) return;
  const auto* context = static_cast<const ucontext_t*>(userContext);
  const greg_t* g = context->uc_mcontext.gregs;
  auto reg = [g](int index) { return static_cast<std::uint64_t>(g[index]); };
  out.hasInteger = true;
  out.rax = reg(REG_RAX);
  out.rbx = reg(REG_RBX);
  out.rcx = reg(REG_RCX);
  out.rdx = reg(REG_RDX);
  out.rsi = reg(REG_RSI);
  out.rdi = reg(REG_RDI);
  out.r8 = reg(REG_R8);
  out.r9 = reg(REG_R9);
  out.r10 = reg(REG_R10);
  out.r11 = reg(REG_R11);
  out.r12 = reg(REG_R12);
  out.r13 = reg(REG_R13);
  out.r14 = reg(REG_R14);
  out.r15 = reg(REG_R15);
  out.hasControl = true;
  out.rbp = reg(REG_RBP);
  out.rsp = reg(REG_RSP);
  out.rip = reg(REG_RIP);
  out.eflags = reg(REG_EFL);

  const _libc_fpstate* fp = context->uc_mcontext.fpregs;
  if (!fp) return;
  out.hasFloatingPoint = true;
  out.fpControl = fp->cwd;
  out.fpStatus = fp->swd;
  out.fpTag = fp->ftw;
  out.fpOpcode = fp->fop;
  out.fpInstruction = fp->rip;
  out.fpData = fp->rdp;
  out.mxcsr = fp->mxcsr;
  for (int i = 0; i < 8; ++i) {
    // The ten bytes of an x87 register are the low ten bytes of a long double.
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, fp->_st[i].significand, 8);
    std::memcpy(bytes + 8, &fp->_st[i].exponent, 2);
    long double value;
    std::memcpy(&value, bytes, sizeof value);
    out.st[i] = static_cast<double>(value);
  }
}

}  // namespace platform
