#pragma once
// A scene-graph node that writes its walk calls into a shared log.

#include <string>
#include <vector>

#include "engine/core/QySgNode.h"

/// Logs "<label>.<call>" for Update, FirstUpdate, Render, DebugRender and the
/// four render hooks (BeginOuter, BeginInner, EndInner, EndOuter), and
/// "<label>.PreUpdate(<other>)" and its like for the update and render hook
/// calls it receives, <other> being the label of the node handed over (with
/// the reference count that node had during the call).
class RecordingSgNode : public QySgNode {
 public:
  RecordingSgNode(std::string label, std::vector<std::string>* log)
      : m_strLabel(std::move(label)), m_pLog(log) {}

  const std::string& Label() const { return m_strLabel; }

  void Update() override { Log("Update"); }
  void FirstUpdate() override { Log("FirstUpdate"); }
  void Render() override { Log("Render"); }
  void DebugRender() override { Log("DebugRender"); }
  void BeginRenderOuter() override { Log("BeginOuter"); }
  void BeginRenderInner() override { Log("BeginInner"); }
  void EndRenderInner() override { Log("EndInner"); }
  void EndRenderOuter() override { Log("EndOuter"); }
  void OnPreUpdate(QyNodePtr node) override { LogHook("PreUpdate", node); }
  void OnPostUpdate(QyNodePtr node) override { LogHook("PostUpdate", node); }
  void OnPreRender(QyNodePtr node) override { LogHook("PreRender", node); }
  void OnPostRender(QyNodePtr node) override { LogHook("PostRender", node); }

 private:
  void Log(const char* call) { m_pLog->push_back(m_strLabel + "." + call); }
  void LogHook(const char* call, const QyNodePtr& node);

  std::string m_strLabel;
  std::vector<std::string>* m_pLog;
};
