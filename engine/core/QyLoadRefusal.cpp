#include "engine/core/QyLoadRefusal.h"

#include <string>

#include "platform/Platform.h"

bool QyRefuseLoad(const char* reader, const char* name, const char* reason, std::uint64_t offset) {
  platform::Platform* current = platform::CurrentPlatformOrNull();
  if (!current) return false;
  std::string line = reader ? reader : "";
  line += " refused \"";
  line += name ? name : "";
  line += "\": ";
  line += reason ? reason : "";
  line += " at offset ";
  line += std::to_string(offset);
  line += '\n';
  current->debugOutput().Write(line);
  return false;
}
