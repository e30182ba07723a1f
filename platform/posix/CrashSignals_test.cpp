#include "platform/posix/CrashSignals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <ucontext.h>

#include <cstring>

namespace platform {
namespace {

TEST(CrashSignalsTest, ExceptionCodesFollowSignalAndReason) {
  struct Case {
    int signalNumber;
    int code;
    std::uint64_t address;
    std::uint64_t stackPointer;
    std::uint32_t expected;
  };
  const Case cases[] = {
      {SIGSEGV, SEGV_MAPERR, 0x10, 0x7FFF0000, CRASH_ACCESS_VIOLATION},
      {SIGSEGV, SEGV_ACCERR, 0x7FFEFFF8, 0x7FFF0000, CRASH_ACCESS_VIOLATION},
      // An unmapped address right below the stack pointer: the stack ran out.
      {SIGSEGV, SEGV_MAPERR, 0x7FFEFFF8, 0x7FFF0000, CRASH_STACK_OVERFLOW},
      {SIGSEGV, SEGV_MAPERR, 0x7FFF0000 - 0x20000, 0x7FFF0000, CRASH_ACCESS_VIOLATION},
      {SIGSEGV, SI_USER, 0, 0x7FFF0000, CRASH_ACCESS_VIOLATION},
      {SIGBUS, BUS_ADRALN, 0x11, 0, CRASH_DATATYPE_MISALIGNMENT},
      {SIGBUS, BUS_ADRERR, 0x1000, 0, CRASH_IN_PAGE_ERROR},
      {SIGILL, ILL_ILLOPC, 0, 0, CRASH_ILLEGAL_INSTRUCTION},
      {SIGILL, ILL_PRVOPC, 0, 0, CRASH_PRIV_INSTRUCTION},
      {SIGFPE, FPE_INTDIV, 0, 0, CRASH_INT_DIVIDE_BY_ZERO},
      {SIGFPE, FPE_INTOVF, 0, 0, CRASH_INT_OVERFLOW},
      {SIGFPE, FPE_FLTDIV, 0, 0, CRASH_FLT_DIVIDE_BY_ZERO},
      {SIGFPE, FPE_FLTOVF, 0, 0, CRASH_FLT_OVERFLOW},
      {SIGFPE, FPE_FLTUND, 0, 0, CRASH_FLT_UNDERFLOW},
      {SIGFPE, FPE_FLTRES, 0, 0, CRASH_FLT_INEXACT_RESULT},
      {SIGFPE, FPE_FLTINV, 0, 0, CRASH_FLT_INVALID_OPERATION},
      {SIGFPE, FPE_FLTSUB, 0, 0, CRASH_ARRAY_BOUNDS_EXCEEDED},
      {SIGABRT, SI_TKILL, 0, 0, CRASH_FATAL_APP_EXIT},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CrashSignals::ExceptionCode(c.signalNumber, c.code, c.address, c.stackPointer), c.expected)
        << c.signalNumber << " " << c.code;
  }
}

TEST(CrashSignalsTest, ReadsRegistersAndX87StackFromTheContext) {
  ucontext_t context;
  std::memset(&context, 0, sizeof context);
  greg_t* g = context.uc_mcontext.gregs;
  g[REG_RAX] = 0x1111;
  g[REG_R15] = static_cast<greg_t>(0xFEDCBA9876543210ull);
  g[REG_RBP] = 0x7000;
  g[REG_RSP] = 0x6FF0;
  g[REG_RIP] = 0x401010;
  g[REG_EFL] = 0x246;

  CrashRegisters registers;
  CrashSignals::ReadRegisters(&context, registers);
  EXPECT_TRUE(registers.hasInteger);
  EXPECT_TRUE(registers.hasControl);
  EXPECT_FALSE(registers.hasFloatingPoint);
  EXPECT_EQ(registers.rax, 0x1111u);
  EXPECT_EQ(registers.r15, 0xFEDCBA9876543210ull);
  EXPECT_EQ(registers.rbp, 0x7000u);
  EXPECT_EQ(registers.rsp, 0x6FF0u);
  EXPECT_EQ(registers.rip, 0x401010u);
  EXPECT_EQ(registers.eflags, 0x246u);

  _libc_fpstate fp;
  std::memset(&fp, 0, sizeof fp);
  fp.cwd = 0x37F;
  fp.swd = 0x3800;
  fp.ftw = 0x80;
  fp.rip = 0x401000;
  fp.mxcsr = 0x1F80;
  const long double values[] = {1.5L, -2.25L, 1e300L, 0.0L};
  for (int i = 0; i < 4; ++i) {
    unsigned char bytes[sizeof(long double)];
    std::memcpy(bytes, &values[i], sizeof bytes);
    std::memcpy(fp._st[i].significand, bytes, 8);
    std::memcpy(&fp._st[i].exponent, bytes + 8, 2);
  }
  context.uc_mcontext.fpregs = &fp;
  CrashSignals::ReadRegisters(&context, registers);
  EXPECT_TRUE(registers.hasFloatingPoint);
  EXPECT_EQ(registers.fpControl, 0x37F);
  EXPECT_EQ(registers.fpStatus, 0x3800);
  EXPECT_EQ(registers.fpTag, 0x80);
  EXPECT_EQ(registers.fpInstruction, 0x401000u);
  EXPECT_EQ(registers.mxcsr, 0x1F80u);
  EXPECT_EQ(registers.st[0], 1.5);
  EXPECT_EQ(registers.st[1], -2.25);
  EXPECT_EQ(registers.st[2], 1e300);
  EXPECT_EQ(registers.st[3], 0.0);

  CrashSignals::ReadRegisters(nullptr, registers);
  EXPECT_FALSE(registers.hasInteger);
}

}  // namespace
}  // namespace platform
