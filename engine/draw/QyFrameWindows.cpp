/*
 * Keeps the registered windows object in a file-local pointer, null until `SetFound` stores one.
 */
#include "engine/draw/QyFrameWindows.h"

namespace {

QyFrameWindows* g_frameWindows = nullptr;

}  // namespace

QyFrameWindows* QyFrameWindows::Find() {
  return g_frameWindows;
}

void QyFrameWindows::SetFound(QyFrameWindows* windows) {
  g_frameWindows = windows;
}
