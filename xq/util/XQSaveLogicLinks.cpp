/*
 * Holds the one process-wide links pointer that Get hands out; nothing here deletes it, so
 * ownership stays with the installer.
 */
#include "xq/util/XQSaveLogicLinks.h"

#include "xq/util/XQFatalError.h"

namespace {

XQSaveLogicLinks* g_pSaveLogicLinks = nullptr;

}  // namespace

XQSaveLogicLinks& XQSaveLogicLinks::Get() {
  XQ_ASSERT(g_pSaveLogicLinks);
  return *g_pSaveLogicLinks;
}

void XQSaveLogicLinks::Install(XQSaveLogicLinks* links) {
  g_pSaveLogicLinks = links;
}

void XQSaveLogicLinks::Remove(const XQSaveLogicLinks* links) {
  // The comparison keeps a late Remove from dropping a newer installation.
  if (g_pSaveLogicLinks == links) g_pSaveLogicLinks = nullptr;
}
