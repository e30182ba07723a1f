#include "tests/support/PeakMemory.h"

#include <fstream>
#include <string>

namespace {

// A "Vm...:   1234 kB" figure of /proc/self/status in bytes, or 0.
std::uint64_t StatusBytes(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string name;
  std::uint64_t kilobytes = 0;
  std::string unit;
  while (status >> name) {
    if (name == field) {
      status >> kilobytes >> unit;
      return kilobytes * 1024;
    }
    std::getline(status, unit);
  }
  return 0;
}

}  // namespace

PeakMemoryScope::PeakMemoryScope() {
  // Writing 5 resets the peak resident size to the present one.
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  clear.flush();
  m_usable = clear.good();
  m_startBytes = StatusBytes("VmRSS:");
  m_usable = m_usable && m_startBytes != 0 && StatusBytes("VmHWM:") <= m_startBytes + (1u << 20);
}

std::uint64_t PeakMemoryScope::GrowthBytes() const {
  const std::uint64_t peak = StatusBytes("VmHWM:");
  return peak > m_startBytes ? peak - m_startBytes : 0;
}
