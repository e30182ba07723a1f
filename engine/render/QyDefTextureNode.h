#pragma once
// The definition of a texture.

#include "engine/core/QyDefNode.h"

/// The definition of a texture; class tag "QMDT", owned by the texture manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the renderer. Main thread only.
class QyDefTextureNode : public QyDefNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefTextureNode();

  /// A new, constructed `QyDefTextureNode`.
  QyDefTextureNode* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QMDT", instance size 188, parent
  /// `QyDefNode`, manager the texture manager) with a new prototype.
  static void RegisterClass();
};
