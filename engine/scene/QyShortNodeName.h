#pragma once
// The last component of a node's name, as the debug texts show it.

/// The part of `name` after its last '|', '\' or '/' (all of it without
/// one); "NoName" for a null name.
inline const char* QyShortNodeName(const char* name) {
  if (!name) return "NoName";
  const char* last = name;
  for (const char* p = name; *p; ++p) {
    if (*p == '|' || *p == '\\' || *p == '/') last = p + 1;
  }
  return last;
}
