#pragma once
// A playing animation stream: a child of the animator it drives.

#include "engine/core/QySgNode.h"

/// A runtime animation stream; class tag "QASN", owned by the animation manager.
///
/// So far it carries its class registration, so that the animation manager
/// lists it; its fields and behaviour come with the animation streams. Main
/// thread only.
class QySgAnimStreamNode : public QySgNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgAnimStreamNode();

  /// A new, constructed `QySgAnimStreamNode`.
  QySgAnimStreamNode* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QASN", instance size 256, parent
  /// `QySgNode`, manager the animation manager) with a new prototype.
  static void RegisterClass();
};
