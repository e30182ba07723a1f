/*
 * Gives a run list entry its own copy of a process's object code, replacing any earlier one.
 */
#include "xq/logic/XQRunListEntry.h"

#include <cstring>

void XQRunListEntry::SetObjCode(const unsigned char* code, std::uint32_t size) {
  objCode.reset();
  objCodeSize = 0;
  if (!code || size == 0) return;
  objCode = std::make_unique<unsigned char[]>(size);
  std::memcpy(objCode.get(), code, size);
  objCodeSize = size;
}
