/*
 * Feeds a bug report from tables a test fills: memory blocks, modules, symbols, source lines and a
 * stack. Lookups return false when nothing matches and then leave their outputs alone. Names come
 * back either as pointers into these tables, valid while the entry is unchanged, or as copies that
 * must fit the caller's buffer with their terminator.
 */
#include "tests/support/FakeBugReportSources.h"

#include <cstring>

void FakeBugReportSources::PutWords(std::uint64_t address, const std::vector<std::uint64_t>& words) {
  // Eight bytes per word, copied in the host's byte order.
  std::vector<std::uint8_t> bytes(words.size() * 8);
  std::memcpy(bytes.data(), words.data(), bytes.size());
  memory[address] = bytes;
}

bool FakeBugReportSources::ReadMemory(std::uint64_t address, void* out, std::size_t size) {
  for (const auto& [start, bytes] : memory) {
    // The whole read must lie in one block; adjoining blocks are not joined. For 32 bytes at
    // 0x1000, a read at 0x1010 may take 16 bytes but not 17. Comparing offsets avoids overflow in
    // `address + size`.
    if (address >= start && address - start <= bytes.size() && bytes.size() - (address - start) >= size) {
      std::memcpy(out, bytes.data() + (address - start), size);
      return true;
    }
  }
  return false;
}

bool FakeBugReportSources::FindModule(std::uint64_t address, const char*& path, std::uint64_t& base) {
  for (const Module& module : modules) {
    // `end` is exclusive, so of two adjoining modules only the second claims the shared address.
    if (address >= module.start && address < module.end) {
      path = module.path.c_str();
      base = module.start;
      return true;
    }
  }
  return false;
}

bool FakeBugReportSources::GetBuildTime(const char* modulePath, char* out, std::size_t capacity) {
  for (const Module& module : modules) {
    // The strict comparison leaves room for the terminator: 15 characters need a capacity of 16.
    if (module.path == modulePath && !module.buildLine.empty() && module.buildLine.size() < capacity) {
      std::memcpy(out, module.buildLine.c_str(), module.buildLine.size() + 1);
      return true;
    }
  }
  return false;
}

bool FakeBugReportSources::SymbolName(std::uint64_t address, const char*& name) {
  auto found = symbols.find(address);
  if (found == symbols.end()) return false;
  name = found->second.c_str();
  return true;
}

bool FakeBugReportSources::SourceLine(std::uint64_t address, const char*& file, int& line) {
  auto found = lines.find(address);
  if (found == lines.end()) return false;
  file = found->second.file.c_str();
  line = found->second.line;
  return true;
}

bool FakeBugReportSources::Demangle(const char* name, char* out, std::size_t capacity) {
  auto found = demangled.find(name);
  if (found == demangled.end() || found->second.size() >= capacity) return false;
  std::memcpy(out, found->second.c_str(), found->second.size() + 1);
  return true;
}

bool FakeBugReportSources::FindInMapFile(const char* mapPath, std::uint64_t address, char* out,
                                         std::size_t capacity) {
  // Noted before the lookup, so failed searches are recorded too.
  mapPathsAsked.emplace_back(mapPath);
  auto found = mapNames.find(address);
  if (found == mapNames.end() || found->second.size() >= capacity) return false;
  std::memcpy(out, found->second.c_str(), found->second.size() + 1);
  return true;
}

std::size_t FakeBugReportSources::UnwindStack(std::uint64_t* out, std::size_t capacity) {
  std::size_t count = 0;
  for (std::uint64_t address : unwound) {
    // A full buffer cuts the stack short, keeping the first entries.
    if (count == capacity) break;
    out[count++] = address;
  }
  return count;
}
