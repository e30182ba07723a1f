/*
 * Rejects names and relative paths that could lead outside a folder; the path check splits at
 * either slash and hands the pieces to the name check.
 */
#include "engine/common/QyPlainName.h"

#include <cstring>
#include <string>

bool QyIsPlainName(const char* name) {
  if (!name || !*name) return false;
  if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
  for (const char* p = name; *p; ++p) {
    if (*p == '/' || *p == '\\' || *p == ':') return false;
    if (p[0] == '.' && p[1] == '.') return false;
  }
  return true;
}

bool QyIsPlainPath(const char* path) {
  if (!path || !*path) return false;
  std::string component;
  for (const char* p = path;; ++p) {
    // The terminator also closes a component, so "a/" fails on its empty tail.
    if (*p == '/' || *p == '\\' || *p == 0) {
      if (!QyIsPlainName(component.c_str())) return false;
      if (*p == 0) return true;
      component.clear();
    } else {
      component += *p;
    }
  }
}
