/*
 * Turns the command-line text into a list of arguments, all of it within the constructor. The text
 * is split into tokens; one that starts with '@' goes to ReadCommandFile, which splits the file
 * and calls itself for nested names, and the others go to AddArgument, which checks and stores
 * them. Both stop once m_limitPassed is set, so the callers' loops run out without further work or
 * reports. The queries then search or index the finished list.
 */
#include "xq/util/XQCommandLine.h"

#include <memory>

#include "xq/platform/XQPlatform.h"
#include "xq/storage/XQFile.h"
#include "xq/util/XQFatalError.h"

XQPlatform* XQCommandLine::ms_ptrPlatform = nullptr;

namespace {

bool IsCommandLineSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Narrower than the set for the command line: in a file, vertical tabs and form feeds belong to
// the argument.
bool IsCommandFileSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Tokens of the command-line text: split at white space; a quote opening a
// token runs to the next quote (or the end) and keeps white space; empty tokens
// are dropped. Any number and length of tokens.
std::vector<std::string> SplitCommandLine(const char* text) {
  std::vector<std::string> tokens;
  std::size_t i = 0;
  while (text[i]) {
    if (IsCommandLineSpace(text[i])) {
      ++i;
      continue;
    }
    std::string token;
    // Quotes count at the start of a token; in ab"cd ef" the first one is an ordinary character
    // and the space still splits.
    if (text[i] == '"') {
      ++i;
      while (text[i] && text[i] != '"') token += text[i++];
      // Stepping over the closing quote ends the token, so "a b"c gives two: a b and c.
      if (text[i] == '"') ++i;
    } else {
      while (text[i] && !IsCommandLineSpace(text[i])) token += text[i++];
    }
    if (!token.empty()) tokens.push_back(std::move(token));
  }
  return tokens;
}

}  // namespace

XQCommandLine::XQCommandLine(XQPlatform* ptrPlatform, const char* commandLine) {
  // These checks stand before the try: when a second command line is refused by a throwing report,
  // the first one's platform pointer stays set.
  XQ_ASSERT(!ms_ptrPlatform);
  XQ_ASSERT(ptrPlatform);
  ms_ptrPlatform = ptrPlatform;
  try {
    for (const std::string& token : SplitCommandLine(commandLine ? commandLine : "")) {
      // Tokens are never empty here, so token[0] is a real character. A quoted "@my file.txt"
      // arrives as one token and can name a file with a space.
      if (token[0] == '@') {
        ReadCommandFile(token.substr(1), 1);
      } else {
        AddArgument(token);
      }
    }
  } catch (...) {
    // A fatal report that throws (in tests) leaves no command line behind.
    ms_ptrPlatform = nullptr;
    throw;
  }
}

// Cleared so that the platform can make a new command line after tearing the
// old one down (tests run the start-up again).
XQCommandLine::~XQCommandLine() {
  ms_ptrPlatform = nullptr;
}

void XQCommandLine::AddArgument(const std::string& token) {
  if (m_limitPassed) return;
  // Tested before the token is looked at, so the 8,193rd argument trips the limit even if it is
  // malformed as well.
  if (m_args.size() >= kMaxArguments) {
    m_limitPassed = true;
    XQFatalError(__FILE__, __LINE__, "Command line has more than %d arguments (at [%s])",
                 static_cast<int>(kMaxArguments), token.substr(0, kMaxCommandFileArgument).c_str());
    return;
  }
  Argument argument;
  if (token[0] == '-') {
    // The first '=' splits, so -a=b=c has the name -a and the value b=c. Without one, the
    // separator is npos and substr takes the whole token as the name.
    const std::size_t separator = token.find('=', 1);
    if (separator == 1) {
      XQFatalError(__FILE__, __LINE__, "Zero-length switch found before separator in [%s]", token.c_str());
      return;
    }
    argument.isSwitch = true;
    argument.name = token.substr(0, separator);
    // The length includes the '-', so 1,023 characters in all still pass.
    if (argument.name.size() >= 1024) {
      XQFatalError(__FILE__, __LINE__, "Switch is too long in argument [%s]", token.c_str());
      return;
    }
    // Should the reporter return, the first value given is the one kept.
    if (FindSwitch(argument.name.c_str())) {
      XQFatalError(__FILE__, __LINE__, "Switch [%s] already found on command line", argument.name.c_str());
      return;
    }
    if (separator != std::string::npos) {
      argument.hasValue = true;
      argument.value = token.substr(separator + 1);
    }
  } else {
    // The search starts at the second character, so =x is a plain argument while pos=1 is refused.
    if (token.find('=', 1) != std::string::npos) {
      XQFatalError(__FILE__, __LINE__, "Found separator in non-switch argument [%s]", token.c_str());
      return;
    }
    argument.hasValue = true;
    argument.value = token;
  }
  m_args.push_back(std::move(argument));
}

void XQCommandLine::ReadCommandFile(const std::string& name, int depth) {
  if (m_limitPassed) return;
  // Files that name each other several times would be read a number of
  // times that doubles with each level: the readings are counted.
  if (m_commandFilesRead >= kMaxCommandFiles) {
    m_limitPassed = true;
    XQFatalError(__FILE__, __LINE__, "Command line reads more than %d command files (at [%s])",
                 kMaxCommandFiles, name.c_str());
    return;
  }
  // Counted before the depth check, so a file refused for its depth uses up one reading too.
  ++m_commandFilesRead;
  // A file that names itself, directly or through others, would never end.
  if (depth > kMaxCommandFileDepth) {
    // Also stops the loops of the files that led here, which test the flag before each token.
    m_limitPassed = true;
    XQFatalError(__FILE__, __LINE__, "Command file [%s] nested more than %d deep", name.c_str(),
                 kMaxCommandFileDepth);
    return;
  }
  const std::unique_ptr<XQFile> file(ms_ptrPlatform->CreateFile());
  file->SetPathAndName(name.c_str());
  if (!file->Exists()) {
    XQFatalError(__FILE__, __LINE__, "Unable to load command file [%s]", name.c_str());
    return;
  }
  if (!file->Open(1)) {
    XQFatalError(__FILE__, __LINE__, "Failed to open command file [%s]", name.c_str());
    return;
  }
  const std::uint32_t size = file->GetSize();
  // Checked before the contents are allocated, so an oversized file costs no memory.
  if (size > kMaxCommandFileSize) {
    XQFatalError(__FILE__, __LINE__, "Command file [%s] is %d bytes (max is %d)", name.c_str(),
                 static_cast<int>(size), static_cast<int>(kMaxCommandFileSize));
    file->Close();
    return;
  }
  std::string contents(size, '\0');
  const std::uint32_t read = size ? file->Read(contents.data(), size) : 0;
  // Closed before its tokens are parsed, so a chain of nested files doesn't keep them all open.
  file->Close();
  if (read != size) {
    XQFatalError(__FILE__, __LINE__, "Failed to read %d bytes from file [%s]", static_cast<int>(size),
                 name.c_str());
    return;
  }

  std::size_t i = 0;
  while (i < contents.size() && !m_limitPassed) {
    if (IsCommandFileSpace(contents[i])) {
      ++i;
      continue;
    }
    const std::size_t begin = i;
    while (i < contents.size() && !IsCommandFileSpace(contents[i])) ++i;
    const std::string token = contents.substr(begin, i - begin);
    if (token.size() > kMaxCommandFileArgument) {
      XQFatalError(__FILE__, __LINE__, "Argument beginning with [%s] too long",
                   token.substr(0, kMaxCommandFileArgument).c_str());
      // i already stands behind the long token, so parsing goes on with the next one if the
      // reporter returns.
      continue;
    }
    if (token[0] == '@') {
      // Parsing the nested file right here puts its arguments between those before and after its
      // name.
      ReadCommandFile(token.substr(1), depth + 1);
    } else {
      AddArgument(token);
    }
  }
}

const XQCommandLine::Argument* XQCommandLine::FindSwitch(const char* switchName) const {
  for (const Argument& argument : m_args) {
    if (argument.isSwitch && argument.name == switchName) return &argument;
  }
  return nullptr;
}

bool XQCommandLine::HasSwitch(const char* switchName) const {
  XQ_ASSERT(switchName);
  return switchName && FindSwitch(switchName);
}

// The pointer leads into m_args, which doesn't change after construction, so it stays valid as
// long as the command line does. A switch given as -x= yields an empty string, not null.
const char* XQCommandLine::GetSwitchValue(const char* switchName) const {
  XQ_ASSERT(switchName);
  const Argument* argument = switchName ? FindSwitch(switchName) : nullptr;
  return argument && argument->hasValue ? argument->value.c_str() : nullptr;
}

const char* XQCommandLine::GetArgName(std::uint32_t index) const {
  return index < m_args.size() && m_args[index].isSwitch ? m_args[index].name.c_str() : nullptr;
}

const char* XQCommandLine::GetArgValue(std::uint32_t index) const {
  return index < m_args.size() && m_args[index].hasValue ? m_args[index].value.c_str() : nullptr;
}
