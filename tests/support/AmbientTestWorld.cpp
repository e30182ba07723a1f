/*
 * Builds ambient nodes for tests and takes them down again. The factory methods share one path:
 * create a definition, store it in m_definitions, fill it in if it has settings, then let Instance
 * create the node and store it in m_nodes. Callers get plain pointers, while the two lists hold
 * the objects until the destructor empties them. LayerReset clears state that lives outside the
 * world, before and after a test.
 */
#include "tests/support/AmbientTestWorld.h"

#include "engine/ambient/QyDefAmBXLiteActionNode.h"
#include "engine/ambient/QyDefAmBXLiteObjectNode.h"
#include "engine/ambient/QyDefAmBXLiteScriptNode.h"
#include "engine/ambient/QyDefAmBxLiteNode.h"
#include "engine/ambient/amBXLite.h"
#include "engine/core/QyFrameState.h"

AmbientTestWorld::LayerReset::LayerReset() {
  amBXL_ResetForTests();
  QySgAmBxLiteNode::ResetCycleCountdown();
}

// The frame delta goes back to zero only here, so that a value set during the test does not reach
// the next one.
AmbientTestWorld::LayerReset::~LayerReset() {
  QyFrameState::SetFrameDelta(0.0f);
  amBXL_ResetForTests();
  QySgAmBxLiteNode::ResetCycleCountdown();
}

// With false, ScriptReady is not called here, and a test can start from the state before it.
AmbientTestWorld::AmbientTestWorld(bool runtimeReady) {
  if (runtimeReady) Runtime().ScriptReady();
}

AmbientTestWorld::~AmbientTestWorld() {
  // Nodes first, while the engine and its managers still stand.
  for (QyNodePtr& node : m_nodes) node->Detach();
  m_nodes.clear();
  // Definitions go last, after the instances that were created from them.
  m_definitions.clear();
}

namespace {
// The instance is stored before the cast, so it is detached at the end even if it is not a Node
// and the result is null.
template <typename Node>
Node* Instance(QyDefNode* definition, const char* name, QySgNode* parent, std::vector<QyNodePtr>& nodes) {
  QyNodePtr instance;
  definition->CreateInstance(instance, 0, name, parent);
  nodes.push_back(instance);
  return dynamic_cast<Node*>(instance.Get());
}
}  // namespace

QySgAmBxLiteNode* AmbientTestWorld::Connect(QySgNode* parent) {
  auto* definition = new QyDefAmBxLiteNode;
  m_definitions.emplace_back(definition);
  return Instance<QySgAmBxLiteNode>(definition, "QySgAmBxLiteNode", parent, m_nodes);
}

QySgAmBXLiteScriptNode* AmbientTestWorld::MakeScript(const char* name, const char* start, const char* stop) {
  auto* definition = new QyDefAmBXLiteScriptNode;
  m_definitions.emplace_back(definition);
  // The documents are set before the instance is created, so CreateInstance already finds them in
  // the definition.
  definition->SetDocuments(start, stop);
  return Instance<QySgAmBXLiteScriptNode>(definition, name, nullptr, m_nodes);
}

QySgAmBXLiteObjectNode* AmbientTestWorld::MakeObject(std::uint32_t category, std::uint32_t type,
                                                     std::uint32_t power, const QyfRGBA& values,
                                                     QySgNode* parent) {
  auto* definition = new QyDefAmBXLiteObjectNode;
  m_definitions.emplace_back(definition);
  definition->SetSource(category, type, power, values);
  return Instance<QySgAmBXLiteObjectNode>(definition, "object", parent, m_nodes);
}

QySgAmBXLiteActionNode* AmbientTestWorld::MakeAction(float duration, std::uint32_t word,
                                                     const QyVector4& values) {
  auto* definition = new QyDefAmBXLiteActionNode;
  m_definitions.emplace_back(definition);
  definition->SetAction(duration, word, values);
  return Instance<QySgAmBXLiteActionNode>(definition, "action", nullptr, m_nodes);
}

// The value is set through a static call and not kept in this object, so it can outlast the world.
void AmbientTestWorld::SetFrameDelta(float seconds) {
  QyFrameState::SetFrameDelta(seconds);
}
