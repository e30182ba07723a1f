/*
 * Creates and destroys the shared collision report, with one flag turning a repeated Startup or an
 * unmatched Teardown into a no-op.
 */
#include "xq/application/XQFrameworkBootstrap.h"

#include "xq/collision/XQCollisionReport.h"

namespace {

bool g_started = false;

}  // namespace

void XQFrameworkBootstrap::Startup() {
  if (g_started) return;
  XQCollisionReport::CreateShared();
  g_started = true;
}

void XQFrameworkBootstrap::Teardown() {
  if (!g_started) return;
  XQCollisionReport::DestroyShared();
  g_started = false;
}

bool XQFrameworkBootstrap::IsStarted() {
  return g_started;
}
