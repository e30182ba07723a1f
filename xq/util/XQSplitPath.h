#pragma once
// Splitting a path into drive, directory, name and extension.

#include <cstddef>

class XQString;

/// Splits the path. Each output may be null; each is cut at its capacity - 1
/// characters and terminated. A null path writes nothing.
/// - drive (only when a drive output is given): the first two characters when the
///   second is ':' (the rest of the split starts behind them; a path of only those
///   two characters leaves the other outputs empty); else empty. Without a drive
///   output a drive stays part of the directory.
/// - extension: from the last '.' anywhere in the path, the dot included (the
///   search does not stop at separators); empty without a dot.
/// - directory: up to and including the last '\' or '/' before the extension;
///   empty without one. name: between the directory and the extension.
void XQSplitPath(const char* path, char* drive, std::size_t driveCapacity, char* directory,
                 std::size_t directoryCapacity, char* name, std::size_t nameCapacity, char* extension,
                 std::size_t extensionCapacity);

/// `out` = drive + directory + name of the path, followed by `text`: the path
/// with its extension replaced by `text` (null adds nothing). A null path counts
/// as empty. Any length.
void XQSplitPathToString(XQString& out, const char* path, const char* text);
