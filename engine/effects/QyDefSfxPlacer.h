#pragma once
// The definition of an effect placer.

#include <cstdint>

#include "engine/core/QyDefNode.h"

/// The definition of an effect placer: no settings of its own.
class QyDefSfxPlacer : public QyDefNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefSfxPlacer();

  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDefSfxPlacer);

  /// A new `QySgSfxPlacer` under `parent`.
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;
};
