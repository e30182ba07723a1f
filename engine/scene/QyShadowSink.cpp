/*
 * Holds the one pointer that Find answers and SetFound replaces or clears.
 */
#include "engine/scene/QyShadowSink.h"

namespace {

QyShadowSink* g_shadowSink = nullptr;

}  // namespace

QyShadowSink* QyShadowSink::Find() {
  return g_shadowSink;
}

void QyShadowSink::SetFound(QyShadowSink* sink) {
  g_shadowSink = sink;
}
