/*
 * Builds a lookup identity from eight characters; if the fatal-error call returns, the identifier
 * stays zeroed although instance and version are already set.
 */
#include "xq/util/XQSaveGameChunkId.h"

#include <cstring>

#include "xq/util/XQFatalError.h"

XQSaveGameChunkId::XQSaveGameChunkId(const char* identIn, std::uint32_t instance, std::uint32_t version)
    : m_instance(instance), m_version(version) {
  const bool fits = identIn && std::strlen(identIn) == kIdentLength;
  if (!fits) {
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "strlen(identIn)==8");
    return;
  }
  std::memcpy(m_ident, identIn, kIdentLength);
}
