/*
 * Cuts a path into four adjoining ranges, then either copies them into fixed buffers or joins
 * everything before the extension with a new ending. Both entry points take their offsets from one
 * scan helper.
 */
#include "xq/util/XQSplitPath.h"

#include <cstring>
#include <string>

#include "xq/containers/XQString.h"

namespace {

// The parts of a path as offsets into it: drive [0, driveEnd), directory
// [driveEnd, directoryEnd), name [directoryEnd, extensionBegin), extension
// [extensionBegin, length).
struct PathParts {
  std::size_t driveEnd = 0;
  std::size_t directoryEnd = 0;
  std::size_t extensionBegin = 0;
  std::size_t length = 0;
};

PathParts Split(const char* path, bool withDrive) {
  PathParts parts;
  parts.length = std::strlen(path);
  std::size_t start = 0;
  if (withDrive && parts.length >= 2 && path[1] == ':') {
    start = parts.driveEnd = 2;
    if (parts.length == 2) {
      parts.directoryEnd = parts.extensionBegin = 2;
      return parts;
    }
  }
  parts.extensionBegin = parts.length;
  // The test runs before the decrement, so the body sees length - 1 down to start and never a
  // wrapped unsigned index.
  for (std::size_t i = parts.length; i-- > start;) {
    if (path[i] == '.') {
      parts.extensionBegin = i;
      break;
    }
  }
  parts.directoryEnd = start;
  // Starting at the extension ignores separators behind the last dot: "dir.d\file" has
  // extensionBegin 3, so the directory is empty and the name is "dir".
  for (std::size_t i = parts.extensionBegin; i-- > start;) {
    if (path[i] == '\\' || path[i] == '/') {
      parts.directoryEnd = i + 1;
      break;
    }
  }
  return parts;
}

void CopyPart(char* out, std::size_t capacity, const char* begin, std::size_t length) {
  if (!out || capacity == 0) return;
  if (length > capacity - 1) length = capacity - 1;
  std::memcpy(out, begin, length);
  out[length] = 0;
}

}  // namespace

void XQSplitPath(const char* path, char* drive, std::size_t driveCapacity, char* directory,
                 std::size_t directoryCapacity, char* name, std::size_t nameCapacity, char* extension,
                 std::size_t extensionCapacity) {
  if (!path) return;
  // The pointer alone decides: a non-null drive with capacity 0 still takes "C:" off the
  // directory, though nothing is copied.
  const PathParts parts = Split(path, drive != nullptr);
  CopyPart(drive, driveCapacity, path, parts.driveEnd);
  CopyPart(directory, directoryCapacity, path + parts.driveEnd, parts.directoryEnd - parts.driveEnd);
  CopyPart(name, nameCapacity, path + parts.directoryEnd, parts.extensionBegin - parts.directoryEnd);
  CopyPart(extension, extensionCapacity, path + parts.extensionBegin, parts.length - parts.extensionBegin);
}

void XQSplitPathToString(XQString& out, const char* path, const char* text) {
  if (!path) path = "";
  const PathParts parts = Split(path, true);
  // Drive, directory and name are contiguous, so one prefix covers them. Both inputs are fully
  // read before `out` is assigned, so they may point into its old text.
  std::string joined(path, parts.extensionBegin);
  if (text) joined += text;
  out.Assign(joined.c_str());
}
