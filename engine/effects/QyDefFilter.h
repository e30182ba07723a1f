#pragma once
// The definition of a filter.

#include "engine/core/QyDefNode.h"

/// The definition of a colour filter; its child definitions, in order, are
/// its presets (`QyDefFilterColour`).
class QyDefFilter : public QyDefNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefFilter();

  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDefFilter);

  /// A new `QySgFilter` under `parent`, off (Enabled cleared) while this
  /// definition's ActiveRender flag is set, as it is by default.
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;
};
