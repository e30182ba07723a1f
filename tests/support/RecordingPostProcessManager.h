#pragma once
// The post-process manager stand-in with its calls logged, for tests.

#include <string>
#include <vector>

#include "engine/draw/QyPostProcessManagerBase.h"

/// Logs "PostProcess.ReleaseTargets" into a shared log.
class RecordingPostProcessManager : public QyPostProcessManagerBase {
 public:
  explicit RecordingPostProcessManager(std::vector<std::string>* log) : m_pLog(log) {}
  void ReleaseTargets() override { m_pLog->push_back("PostProcess.ReleaseTargets"); }

 private:
  std::vector<std::string>* m_pLog;
};
