#pragma once
// A transform definition class for tests whose instances are transform nodes.

#include <cstdint>

#include "engine/core/QyDefTransformNode.h"

/// A transform definition whose instances are `QySgTransformNode` objects:
/// `InitInstance`, then `InitInstanceTransform` with the definition's
/// channel. An instance can be given an animator of its own before either
/// step (`SetOwnAnimator`).
class InstancingTransformDefNode : public QyDefTransformNode {
 public:
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;
  /// The animator every new instance starts with (null: none).
  void SetOwnAnimator(QyNodeBase* animator) { m_ptrOwnAnimator.Reset(animator); }

 private:
  QyNodePtr m_ptrOwnAnimator;
};
