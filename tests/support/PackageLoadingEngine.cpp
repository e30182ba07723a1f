/*
 * Registers the base classes before the managers' Init calls, since the test classes name several
 * of them as parents.
 */
#include "tests/support/PackageLoadingEngine.h"

#include "engine/core/QyChunkHeaderBase.h"
#include "engine/core/QyClassRegistry.h"
#include "engine/core/QyDefFileNode.h"

PackageLoadingEngine::PackageLoadingEngine() {
  app.GetBasePath(1) = "C:\\Prep";
  app.GetBasePath(2) = "Data";
  QyDefFileNode::RegisterClass();
  QyFileManager::RegisterClass();
  QyChunkHeaderBase::RegisterClass();
  QyNodeBase::RegisterClass();
  QySgNode::RegisterClass();
  QyDefNode::RegisterClass();
  files.Init();
  tests.Init();
}

// This body runs before the members are destroyed, so nodes go while their managers live; the
// class registry goes last.
PackageLoadingEngine::~PackageLoadingEngine() {
  files.DestroyDefNodes();
  tests.DestroySgNodes();
  tests.DestroyDefNodes();
  areas.DestroyDefNodes();
  QyClassRegistry::Destroy();
}
