/*
 * Keeps one global pointer that it does not own; Install must run before Get. Remove ignores an
 * object that is no longer installed, so a late removal cannot drop its successor.
 */
#include "xq/util/XQSaveAnimationLinks.h"

#include "xq/util/XQFatalError.h"

namespace {

XQSaveAnimationLinks* g_pSaveAnimationLinks = nullptr;

}  // namespace

XQSaveAnimationLinks& XQSaveAnimationLinks::Get() {
  XQ_ASSERT(g_pSaveAnimationLinks);
  return *g_pSaveAnimationLinks;
}

void XQSaveAnimationLinks::Install(XQSaveAnimationLinks* links) {
  g_pSaveAnimationLinks = links;
}

void XQSaveAnimationLinks::Remove(const XQSaveAnimationLinks* links) {
  if (g_pSaveAnimationLinks == links) g_pSaveAnimationLinks = nullptr;
}
