#pragma once
// The definition of a heat haze.

#include "engine/core/QyDefNode.h"

/// The definition of a heat haze; no attributes.
class QyDefSfxHeatHaze : public QyDefNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefSfxHeatHaze();

  QY_DECLARE_CLASS(QyDefSfxHeatHaze);

  /// A new `QySgSfxHeatHaze` under `parent`.
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;
};
