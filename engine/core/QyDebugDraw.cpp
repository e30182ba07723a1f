/*
 * Keeps the latest debug drawing made for Find; destroying an older one changes nothing.
 */
#include "engine/core/QyDebugDraw.h"

namespace {

QyDebugDraw* g_debugDraw = nullptr;

}  // namespace

QyDebugDraw* QyDebugDraw::Find() {
  return g_debugDraw;
}

QyDebugDraw::QyDebugDraw() {
  g_debugDraw = this;
}

QyDebugDraw::~QyDebugDraw() {
  if (g_debugDraw == this) g_debugDraw = nullptr;
}
