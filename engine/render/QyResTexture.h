#pragma once
// The texture resource.

#include "engine/render/QyResTextureBase.h"

/// The texture resource; class tag "QMTR", owned by the texture manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the renderer. Main thread only.
class QyResTexture : public QyResTextureBase {
 public:
  /// An object with the identity of its class's descriptor.
  QyResTexture();

  /// A new, constructed `QyResTexture`.
  QyResTexture* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QMTR", instance size 192, parent
  /// `QyResTextureBase`, manager the texture manager) with a new prototype.
  static void RegisterClass();
};
