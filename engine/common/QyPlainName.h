#pragma once
// The check every reader makes before a name from data becomes part of a path.

/// True for a plain name: not empty, not "." or "..", no '/', '\\' or ':'
/// (no separator, no drive, not absolute) and no "..".
bool QyIsPlainName(const char* name);

/// True for a relative path of plain names (`QyIsPlainName`) joined by '/'
/// or '\\': a name inside the data folders, never absolute, on a drive,
/// above its start or with an empty component.
bool QyIsPlainPath(const char* path);
