#pragma once
// The shadow manager with its calls logged, for tests of the settings loader
// and of the frame driver's render-to-texture passes.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/draw/QyDeferredSection.h"
#include "engine/render/QyShadowManager.h"

/// Logs "Shadow.ReleaseTargets", "Shadow.SelectCasters", "Shadow.Begin(<i>)"
/// and "Shadow.End(<i>)"; keeps the casters added and the world matrices
/// handed on, and the mesh part of every section offered for shadows. A pass
/// binds its target unless its index is listed in `unbound`.
class RecordingShadowManager : public QyShadowManager {
 public:
  explicit RecordingShadowManager(std::vector<std::string>* log) : m_pLog(log) {}
  void AddCaster(QySgNode* entity) override { casters.push_back(entity); }
  void SetEntityWorldMatrix(QyMatrix44* world) override { matrices.push_back(world); }
  void SubmitShadowSections(const QyDeferredSection& section) override {
    offered.push_back(section.m_pMeshPart);
  }
  std::vector<QySgNode*> casters;
  std::vector<const QyMeshPart*> offered;
  std::vector<QyMatrix44*> matrices;

  void ReleaseTargets() override { m_pLog->push_back("Shadow.ReleaseTargets"); }
  void SelectCasters() override { m_pLog->push_back("Shadow.SelectCasters"); }
  bool BeginShadowTarget(std::uint32_t pass) override {
    m_pLog->push_back("Shadow.Begin(" + std::to_string(pass) + ")");
    return std::find(unbound.begin(), unbound.end(), pass) == unbound.end();
  }
  std::vector<std::uint32_t> unbound;
  void EndShadowTarget(std::uint32_t pass) override {
    m_pLog->push_back("Shadow.End(" + std::to_string(pass) + ")");
  }

 private:
  std::vector<std::string>* m_pLog;
};
