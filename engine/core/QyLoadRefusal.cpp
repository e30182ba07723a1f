/*
 * Joins the parts into one line, taking null texts as empty, and returns false for the caller to
 * pass on.
 */
#include "engine/core/QyLoadRefusal.h"

#include <string>

#include "engine/common/QyDebugLine.h"

bool QyRefuseLoad(const char* reader, const char* name, const char* reason, std::uint64_t offset) {
  std::string line = reader ? reader : "";
  line += " refused \"";
  line += name ? name : "";
  line += "\": ";
  line += reason ? reason : "";
  line += " at offset ";
  line += std::to_string(offset);
  line += '\n';
  QyDebugLine(line.c_str());
  return false;
}
