/*
 * Ties manager start-up and shutdown to one object's lifetime; lights, projectors and portals get
 * no explicit calls.
 */
#include "tests/support/SceneWorld.h"

SceneWorld::SceneWorld() {
  cameras.PostInit();
  windows.PostInit();
  scenes.PostInit();
}

SceneWorld::~SceneWorld() {
  scenes.PreShutdown();
  scenes.Shutdown();
  windows.PreShutdown();
  cameras.PreShutdown();
  cameras.Shutdown();
}
