#include "engine/common/QyPlainName.h"

#include <cstring>

bool QyIsPlainName(const char* name) {
  if (!name || !*name) return false;
  if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
  for (const char* p = name; *p; ++p) {
    if (*p == '/' || *p == '\\' || *p == ':') return false;
    if (p[0] == '.' && p[1] == '.') return false;
  }
  return true;
}
