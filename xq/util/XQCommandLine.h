#pragma once
// The framework's command line: switches and positional arguments from the
// program's command-line text and from the command files it names.

#include <cstdint>
#include <string>
#include <vector>

class XQPlatform;

/// Splits the command-line text into arguments and answers queries by switch
/// name. A switch is a "-" and a name, optionally followed by "=" and a value
/// ("-dataroot=C:\Data"); its name is stored with the "-". A token starting with
/// "@" names a command file (opened through the platform's files, at most 4,096
/// bytes) whose arguments take its place; command files may name others, up to
/// 32 deep. One command line reads at most 256 command files (a file named
/// twice is read twice) and keeps at most 8,192 arguments, so that files naming
/// each other cannot multiply the work. Every malformed argument, unreadable
/// command file or limit passed is a fatal error; past a limit nothing more is
/// read or kept.
/// One command line exists at a time.
class XQCommandLine {
 public:
  /// Most bytes a command file may hold.
  static constexpr std::uint32_t kMaxCommandFileSize = 4096;
  /// Longest argument in a command file.
  static constexpr std::size_t kMaxCommandFileArgument = 1023;
  /// Deepest nesting of command files.
  static constexpr int kMaxCommandFileDepth = 32;
  /// Most command files read for one command line, counting every reading.
  static constexpr int kMaxCommandFiles = 256;
  /// Most arguments one command line keeps, from its text and its files.
  static constexpr std::uint32_t kMaxArguments = 8192;

  /// Parses the text (null reads as empty). Asserts "!ms_ptrPlatform" and
  /// "ptrPlatform"; the platform opens command files and must outlive this object.
  XQCommandLine(XQPlatform* ptrPlatform, const char* commandLine);
  XQCommandLine(const XQCommandLine&) = delete;
  XQCommandLine& operator=(const XQCommandLine&) = delete;
  ~XQCommandLine();

  /// True when a switch of exactly this name (with its "-", case-sensitive) was
  /// given. Asserts "switchName".
  bool HasSwitch(const char* switchName) const;

  /// The value of the named switch; null when absent or given without "=".
  /// Asserts "switchName".
  const char* GetSwitchValue(const char* switchName) const;

  /// Number of arguments stored, switches and positional ones, in order given.
  std::uint32_t GetNumArgs() const { return static_cast<std::uint32_t>(m_args.size()); }
  /// The switch name of argument `index`, or null for a positional argument.
  const char* GetArgName(std::uint32_t index) const;
  /// The value of argument `index` (a positional argument's whole text), or null.
  const char* GetArgValue(std::uint32_t index) const;

 private:
  struct Argument {
    bool isSwitch = false;
    std::string name;
    bool hasValue = false;
    std::string value;
  };

  void AddArgument(const std::string& token);
  void ReadCommandFile(const std::string& name, int depth);
  const Argument* FindSwitch(const char* switchName) const;

  std::vector<Argument> m_args;
  int m_commandFilesRead = 0;
  // Set once a limit was passed (and reported): nothing more is read or kept.
  bool m_limitPassed = false;

  static XQPlatform* ms_ptrPlatform;
};
