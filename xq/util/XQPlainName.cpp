/*
 * Passes the name, null included, to the engine's check and returns its answer.
 */
#include "xq/util/XQPlainName.h"

#include "engine/common/QyPlainName.h"

bool XQIsPlainName(const char* name) {
  return QyIsPlainName(name);
}
