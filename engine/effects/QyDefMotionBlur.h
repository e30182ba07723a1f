#pragma once
// The definition of a motion blur.

#include "engine/core/QyDefNode.h"

/// The definition of a motion blur; no attributes of its own.
class QyDefMotionBlur : public QyDefNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefMotionBlur();

  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDefMotionBlur);

  /// A new `QySgMotionBlur` under `parent`.
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;
};
