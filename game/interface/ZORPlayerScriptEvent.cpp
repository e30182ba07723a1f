#include "game/interface/ZORPlayerScriptEvent.h"

ZORPlayerScriptEvent& ZORPlayerScriptEvent::Instance() {
  static ZORPlayerScriptEvent event;
  return event;
}
