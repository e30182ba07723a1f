#include "engine/core/QyEngineBootstrap.h"

#include <memory>
#include <vector>

#include "engine/core/QyClockManager.h"
#include "engine/core/QyFileManager.h"
#include "engine/core/QyManagerBase.h"
#include "engine/core/QyPackFileManager.h"
#include "engine/core/QyThreadManager.h"
#include "engine/input/QyInputManager.h"
#include "engine/render/QyWindowManager.h"

namespace {

// The managers the bootstrap made, in construction order.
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
  managers.push_back(std::make_unique<QyFileManager>());
  managers.push_back(std::make_unique<QyPackFileManager>());
  // Before the clock manager: of the two managers of equal priority, the
  // one constructed later is initialised and updated first.
  managers.push_back(std::make_unique<QyInputManager>());
  managers.push_back(std::make_unique<QyClockManager>());
  managers.push_back(std::make_unique<QyWindowManager>());
  managers.push_back(std::make_unique<QyThreadManager>());
}

void QyEngineBootstrap::Teardown() {
  std::vector<std::unique_ptr<QyManagerBase>>& managers = Managers();
  while (!managers.empty()) managers.pop_back();
  g_bStarted = false;
}

bool QyEngineBootstrap::IsStarted() {
  return g_bStarted;
}
