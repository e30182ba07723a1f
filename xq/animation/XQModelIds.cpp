/*
 * Keeps the registered provider as a plain pointer, never deleting it.
 */
#include "xq/animation/XQModelIds.h"

namespace {
XQModelIds* g_pModelIds = nullptr;
}

void XQSetModelIds(XQModelIds* provider) {
  g_pModelIds = provider;
}

XQModelIds* XQGetModelIds() {
  return g_pModelIds;
}
