#pragma once
// The material manager stand-in with its calls logged, for tests.

#include <string>
#include <vector>

#include "engine/draw/QyMaterialManagerBase.h"

/// Logs "Material.InvalidateShaders" into a shared log.
class RecordingMaterialManager : public QyMaterialManagerBase {
 public:
  explicit RecordingMaterialManager(std::vector<std::string>* log) : m_pLog(log) {}
  void InvalidateShaders() override { m_pLog->push_back("Material.InvalidateShaders"); }

 private:
  std::vector<std::string>* m_pLog;
};
