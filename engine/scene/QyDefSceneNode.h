#pragma once
// The definition of a scene.

#include "engine/core/QyDefNode.h"
#include "engine/scene/QyLightManager.h"

/// A scene definition, loaded from a data package's scene header; its
/// instances are `QySgSceneNode`s with its fog. Main thread only.
class QyDefSceneNode : public QyDefNode {
 public:
  QyDefSceneNode();

  /// The fog attributes.
  /// Registers the class (tag "QSDN", parent `QyDefNode`, manager the
  /// scene-graph manager) with a new prototype.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDefSceneNode);

  /// Nothing to draw.
  void Render() override {}
  /// A new `QySgSceneNode`: the common instancing, then the fog copied.
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;

  QyFogBlock& GetFog() { return m_Fog; }
  const QyFogBlock& GetFog() const { return m_Fog; }

 private:
  QyFogBlock m_Fog;
};
