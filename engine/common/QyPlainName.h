#pragma once
// The check every reader makes before a name from data becomes part of a path.

/// True for a plain name: not empty, not "." or "..", no '/', '\\' or ':'
/// (no separator, no drive, not absolute) and no "..".
bool QyIsPlainName(const char* name);
