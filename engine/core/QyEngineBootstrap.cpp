#include "engine/core/QyEngineBootstrap.h"

#include <memory>
#include <vector>

#include "engine/core/QyChunkHeaderBase.h"
#include "engine/core/QyClassRegistry.h"
#include "engine/core/QyClockManager.h"
#include "engine/core/QyDefFileNode.h"
#include "engine/core/QyDefNode.h"
#include "engine/core/QyDefProjectNode.h"
#include "engine/core/QyDefTransformNode.h"
#include "engine/core/QyDefWorkspaceNode.h"
#include "engine/core/QyFileManager.h"
#include "engine/core/QyManagerBase.h"
#include "engine/core/QyMessageManager.h"
#include "engine/core/QyPackFileManager.h"
#include "engine/core/QyProjectManager.h"
#include "engine/core/QySgNode.h"
#include "engine/core/QySgTransformNode.h"
#include "engine/core/QyThreadManager.h"
#include "engine/core/QyWorkspaceManager.h"
#include "engine/input/QyInputManager.h"
#include "engine/overlay/QyROSManager.h"
#include "engine/render/QyWindowManager.h"

namespace {

// The static managers the bootstrap made, in construction order. The
// managers made by class registrations belong to their class descriptors.
std::vector<std::unique_ptr<QyManagerBase>>& Managers() {
  static std::vector<std::unique_ptr<QyManagerBase>> managers;
  return managers;
}

bool g_bStarted = false;

}  // namespace

void QyEngineBootstrap::Startup() {
  if (g_bStarted) return;
  g_bStarted = true;
  std::vector<std::unique_ptr<QyManagerBase>>& managers = Managers();
  // The engine core, in its fixed sequence: class registrations and static
  // managers interleaved. Parents are referred to by descriptor only, so a
  // class may be registered before its parent. A static manager that a
  // registration names as its classes' manager is made just before it.
  managers.push_back(std::make_unique<QyFileManager>());
  QyDefFileNode::RegisterClass();
  QyFileManager::RegisterClass();
  QyChunkHeaderBase::RegisterClass();
  // Before the clock manager: of the two managers of equal priority, the
  // one constructed later is initialised and updated first.
  managers.push_back(std::make_unique<QyInputManager>());
  managers.push_back(std::make_unique<QyPackFileManager>());
  QyNodeBase::RegisterClass();
  QySgNode::RegisterClass();
  managers.push_back(std::make_unique<QyClockManager>());
  QyManagerBase::RegisterClass();
  managers.push_back(std::make_unique<QyROSManager>());
  QyROSManager::RegisterClass();
  QyDefNode::RegisterClass();
  QyMessageManager::RegisterClass();
  QyDefTransformNode::RegisterClass();
  QySgTransformNode::RegisterClass();
  QyThreadManager::RegisterClass();
  // Workspaces and projects.
  managers.push_back(std::make_unique<QyWorkspaceManager>());
  QyDefWorkspaceNode::RegisterClass();
  QyWorkspaceManager::RegisterClass();
  managers.push_back(std::make_unique<QyProjectManager>());
  QyDefProjectNode::RegisterClass();
  QyProjectManager::RegisterClass();
  managers.push_back(std::make_unique<QyWindowManager>());
}

void QyEngineBootstrap::Teardown() {
  std::vector<std::unique_ptr<QyManagerBase>>& managers = Managers();
  // The registry deletes the prototypes, among them the managers that the
  // registrations made (a no-op when the main body emptied it already).
  QyClassRegistry::Destroy();
  while (!managers.empty()) managers.pop_back();
  g_bStarted = false;
}

bool QyEngineBootstrap::IsStarted() {
  return g_bStarted;
}
