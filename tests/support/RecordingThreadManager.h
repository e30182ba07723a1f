#pragma once
// The engine's thread manager with its lifecycle calls logged, for tests.

#include <string>
#include <vector>

#include "engine/core/QyThreadManager.h"

/// Logs "Thread.<call>" for Init, PreShutdown and Shutdown, then does what
/// the thread manager does.
class RecordingThreadManager : public QyThreadManager {
 public:
  explicit RecordingThreadManager(std::vector<std::string>* log) : m_pLog(log) {}

  int Init() override {
    m_pLog->push_back("Thread.Init");
    return QyThreadManager::Init();
  }
  void PreShutdown() override {
    m_pLog->push_back("Thread.PreShutdown");
    QyThreadManager::PreShutdown();
  }
  void Shutdown() override {
    m_pLog->push_back("Thread.Shutdown");
    QyThreadManager::Shutdown();
  }

 private:
  std::vector<std::string>* m_pLog;
};
