#pragma once
// The runtime bloom filter node.

#include "engine/core/QySgNode.h"

/// The runtime bloom filter node; class tag "QXBf", owned by the effect manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the effects. Main thread only.
class QySgBloomFilter : public QySgNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgBloomFilter();

  /// A new, constructed `QySgBloomFilter`.
  QySgBloomFilter* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QXBf", instance size 240, parent
  /// `QySgNode`, manager the effect manager) with a new prototype.
  static void RegisterClass();
};
