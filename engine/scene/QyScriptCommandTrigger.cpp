/*
 * Keeps the shared trigger command in a function-local static with a stable address.
 */
#include "engine/scene/QyScriptCommandTrigger.h"

QyScriptCommandTrigger& QyScriptCommandTrigger::Get() {
  static QyScriptCommandTrigger trigger;
  return trigger;
}
