#pragma once
// A synthetic crashed process for bug report tests.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/shell/QyBugReportSources.h"

/// Memory, modules, symbols and the rest as a test sets them: memory is a set
/// of byte blocks at chosen addresses (anything else is unreadable), modules
/// are address ranges, and the symbol questions are answered from tables by
/// exact address. Records the map-file paths it was asked about.
class FakeBugReportSources : public QyBugReportSources {
 public:
  struct Module {
    std::uint64_t start;
    std::uint64_t end;
    std::string path;
    std::string buildLine;  ///< empty: the module file cannot be examined
  };
  struct Line {
    std::string file;
    int line;
  };

  /// Places 64-bit words at `address` onwards.
  void PutWords(std::uint64_t address, const std::vector<std::uint64_t>& words);
  /// Places one frame record (caller's frame pointer, return address).
  void PutFrame(std::uint64_t frame, std::uint64_t callerFrame, std::uint64_t returnAddress) {
    PutWords(frame, {callerFrame, returnAddress});
  }
  void AddModule(std::uint64_t start, std::uint64_t end, const std::string& path,
                 const std::string& buildLine = std::string()) {
    modules.push_back(Module{start, end, path, buildLine});
  }

  bool ReadMemory(std::uint64_t address, void* out, std::size_t size) override;
  bool FindModule(std::uint64_t address, const char*& path, std::uint64_t& base) override;
  bool GetBuildTime(const char* modulePath, char* out, std::size_t capacity) override;
  bool SymbolName(std::uint64_t address, const char*& name) override;
  bool SourceLine(std::uint64_t address, const char*& file, int& line) override;
  bool Demangle(const char* name, char* out, std::size_t capacity) override;
  bool FindInMapFile(const char* mapPath, std::uint64_t address, char* out, std::size_t capacity) override;
  std::size_t UnwindStack(std::uint64_t* out, std::size_t capacity) override;

  std::map<std::uint64_t, std::vector<std::uint8_t>> memory;
  std::vector<Module> modules;
  std::map<std::uint64_t, std::string> symbols;
  std::map<std::uint64_t, Line> lines;
  std::map<std::string, std::string> demangled;
  /// Map-file names by address (any map path).
  std::map<std::uint64_t, std::string> mapNames;
  std::vector<std::uint64_t> unwound;
  std::vector<std::string> mapPathsAsked;
};
