#pragma once
// The engine's world for tests of the ambient-device classes: a headless
// engine whose ambient-device runtime is the recording fake, and builders of
// the ambient nodes.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ambient/QyAmBXLiteManager.h"
#include "engine/ambient/QySgAmBXLiteActionNode.h"
#include "engine/ambient/QySgAmBXLiteObjectNode.h"
#include "engine/ambient/QySgAmBXLiteScriptNode.h"
#include "engine/ambient/QySgAmBxLiteNode.h"
#include "engine/common/QyVector4.h"
#include "engine/common/QyfRGBA.h"
#include "engine/core/QyNodePtr.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/TestPlatform.h"
#include "tests/support/ThrowingFatalReporter.h"

/// Puts the device layer back as at program start before the engine is made
/// and again after it is gone, scripts the runtime ready (or not) and keeps
/// the definitions and nodes it made until the end of the test.
class AmbientTestWorld {
 public:
  explicit AmbientTestWorld(bool runtimeReady = true);
  ~AmbientTestWorld();
  AmbientTestWorld(const AmbientTestWorld&) = delete;
  AmbientTestWorld& operator=(const AmbientTestWorld&) = delete;

  HeadlessEngine& Engine() { return m_engine; }
  TestAmbientRuntime& Runtime() { return m_engine.Platform().scriptedAmbientRuntime(); }
  QyAmBXLiteManager& Manager() { return *QyAmBXLiteManager::Find(); }

  /// A connection node from a new definition, under `parent` (its PostCreate
  /// ran: connected when the runtime is ready).
  QySgAmBxLiteNode* Connect(QySgNode* parent = nullptr);
  /// A script node of two documents ("" for none).
  QySgAmBXLiteScriptNode* MakeScript(const char* name, const char* start, const char* stop);
  /// An object node of a definition with these fields.
  QySgAmBXLiteObjectNode* MakeObject(std::uint32_t category, std::uint32_t type, std::uint32_t power,
                                     const QyfRGBA& values, QySgNode* parent = nullptr);
  /// An action node of a definition with this duration, word and colour.
  QySgAmBXLiteActionNode* MakeAction(float duration, std::uint32_t word, const QyVector4& values);

  /// The documents the runtime received since the last ClearSent.
  const std::vector<std::string>& Sent() { return Runtime().documents(); }
  void ClearSent() { Runtime().ClearRecords(); }
  /// The scene delta every node's local delta follows.
  void SetFrameDelta(float seconds);

 private:
  struct LayerReset {
    LayerReset();
    ~LayerReset();
  };

  LayerReset m_reset;
  ScopedThrowingFatalReporter m_reporter;
  HeadlessEngine m_engine;
  std::vector<QyNodePtr> m_definitions;
  std::vector<QyNodePtr> m_nodes;
};
