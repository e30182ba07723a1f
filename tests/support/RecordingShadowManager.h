#pragma once
// The shadow manager stand-in with its calls logged, for tests.

#include <string>
#include <vector>

#include "engine/render/QyShadowManager.h"

/// Logs "Shadow.ReleaseTargets" into a shared log.
class RecordingShadowManager : public QyShadowManager {
 public:
  explicit RecordingShadowManager(std::vector<std::string>* log) : m_pLog(log) {}
  void ReleaseTargets() override { m_pLog->push_back("Shadow.ReleaseTargets"); }

 private:
  std::vector<std::string>* m_pLog;
};
