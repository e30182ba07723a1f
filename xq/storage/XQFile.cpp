#include "xq/storage/XQFile.h"

#include <cstring>
#include <string>

#include "xq/containers/CellArray.h"
#include "xq/containers/XQString.h"
#include "xq/util/XQFatalError.h"

namespace {

struct PathPrefix {
  XQString prefixId;
  XQString path;
};

// Process-wide: the default prefix and the registered identifiers, in order of
// registration. Until the platform sets the data root, names resolve against
// the working folder, so that command files named on the command line, which
// is read before the data root is known, can be found.
struct PathPrefixes {
  XQString defaultPrefix{"."};
  CellArray<PathPrefix> table;
};

PathPrefixes& Prefixes() {
  static PathPrefixes prefixes;
  return prefixes;
}

// A copy of the path without one trailing separator.
std::string WithoutTrailingSeparator(const char* path) {
  std::string text = path ? path : "";
  if (!text.empty() && (text.back() == '\\' || text.back() == '/')) text.pop_back();
  return text;
}

}  // namespace

void XQFile::SetPathAndName(const char* pathAndName) {
  XQ_ASSERT(pathAndName);
  m_pathAndName.Assign(pathAndName);
}

void XQFile::SetDefaultPathPrefix(const char* path) {
  Prefixes().defaultPrefix.Assign(path ? WithoutTrailingSeparator(path).c_str() : nullptr);
}

void XQFile::AddPathPrefix(const char* prefixId, const char* path) {
  // The condition is reported as written here.
  // clang-format off
  XQ_ASSERT(GetPathPrefixIndex( prefixId ) < 0);
  // clang-format on
  Prefixes().table.Append(PathPrefix{XQString(prefixId), XQString(WithoutTrailingSeparator(path).c_str())});
}

int XQFile::GetPathPrefixIndex(const char* prefixId) {
  const CellArray<PathPrefix>& table = Prefixes().table;
  for (std::uint32_t i = 0; i < table.GetCount(); ++i) {
    if (table[i].prefixId.Equals(prefixId)) return static_cast<int>(i);
  }
  return -1;
}

const char* XQFile::GetPathPrefix(const char* prefixId) {
  const int index = GetPathPrefixIndex(prefixId);
  return index < 0 ? nullptr : Prefixes().table[static_cast<std::uint32_t>(index)].path.GetText();
}

const char* XQFile::ResolvePath() {
  const char* name = m_pathAndName.GetText();
  if (std::strchr(name, ':')) {
    m_fullPath.Assign(name);
    return m_fullPath.GetText();
  }
  const char* prefix;
  const char* pathPart;
  if (const char* bar = std::strchr(name, '|')) {
    const XQString prefixId(name, bar);
    prefix = GetPathPrefix(prefixId.GetText());
    pathPart = bar + 1;
  } else {
    prefix = Prefixes().defaultPrefix.GetText();
    pathPart = name;
  }
  XQ_ASSERT(prefix);
  if (!prefix) prefix = "";
  const char first = m_pathAndName.GetAt(0);
  if (first == 0) {
    m_fullPath.Assign("");
  } else {
    m_fullPath.Assign(prefix);
    if (first != '\\' && first != '/') m_fullPath.Append("\\");
    m_fullPath.Append(pathPart);
  }
  return m_fullPath.GetText();
}

std::uint32_t XQFile::ReadLine(char* buffer, std::uint32_t capacity) {
  char c;
  if (Read(&c, 1) != 1) return 0;
  std::uint32_t stored = 0;
  for (;;) {
    if (c == '\n') break;
    if (c == '\r') {
      char singleChar;
      if (Read(&singleChar, 1) == 1) XQ_ASSERT(singleChar == '\n');
      break;
    }
    if (buffer && stored + 1 < capacity) buffer[stored++] = c;
    if (Read(&c, 1) != 1) break;
  }
  if (buffer && capacity) buffer[stored] = 0;
  return stored;
}
