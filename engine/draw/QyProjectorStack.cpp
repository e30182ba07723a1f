/*
 * Holds the one projector stack pointer, null until `SetFound` stores a stack.
 */
#include "engine/draw/QyProjectorStack.h"

namespace {

QyProjectorStack* g_projectorStack = nullptr;

}  // namespace

QyProjectorStack* QyProjectorStack::Find() {
  return g_projectorStack;
}

void QyProjectorStack::SetFound(QyProjectorStack* stack) {
  g_projectorStack = stack;
}
