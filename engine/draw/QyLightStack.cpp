/*
 * Keeps one non-owning pointer that SetFound replaces and Find hands back.
 */
#include "engine/draw/QyLightStack.h"

namespace {

QyLightStack* g_lightStack = nullptr;

}  // namespace

QyLightStack* QyLightStack::Find() {
  return g_lightStack;
}

void QyLightStack::SetFound(QyLightStack* stack) {
  g_lightStack = stack;
}
