#pragma once
// A manager for tests that writes every lifecycle call into a shared log.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/QyManagerBase.h"

/// Logs "<label>.<call>" for Init, PostInit, Update, PostUpdate,
/// DebugRender, PreShutdown and Shutdown. Its Init answers `SetInitResult`
/// (1 by default) and names the manager after its label.
class RecordingManager : public QyManagerBase {
 public:
  RecordingManager(std::string label, std::int32_t priority, std::vector<std::string>* log);

  void SetInitResult(int result) { m_iInitResult = result; }
  /// A priority stored by Init itself (after the sort); none by default.
  void SetPriorityInInit(std::int32_t priority) {
    m_iPriorityInInit = priority;
    m_bSetPriorityInInit = true;
  }
  const std::string& Label() const { return m_strLabel; }

  int Init() override;
  int PostInit() override;
  void Update() override;
  void PostUpdate() override;
  void DebugRender() override;
  void PreShutdown() override;
  void Shutdown() override;

 private:
  void Log(const char* call) { m_pLog->push_back(m_strLabel + "." + call); }

  std::string m_strLabel;
  std::vector<std::string>* m_pLog;
  int m_iInitResult = 1;
  std::int32_t m_iPriorityInInit = 0;
  bool m_bSetPriorityInInit = false;
};
