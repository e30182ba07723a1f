#pragma once
// The definition of a filter.

#include "engine/core/QyDefNode.h"

/// The definition of a filter; its child definitions are its colour
/// presets (`QyDefFilterColour`).
class QyDefFilter : public QyDefNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefFilter();

  QY_DECLARE_CLASS(QyDefFilter);

  /// A new `QySgFilter` under `parent`.
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;
};
