/*
 * Keeps one unowned manager pointer that SetFound writes and Find reads.
 */
#include "engine/scene/QyEntityOwner.h"

namespace {

QyManagerBase* g_entityOwner = nullptr;

}  // namespace

QyManagerBase* QyEntityOwner::Find() {
  return g_entityOwner;
}

void QyEntityOwner::SetFound(QyManagerBase* manager) {
  g_entityOwner = manager;
}
