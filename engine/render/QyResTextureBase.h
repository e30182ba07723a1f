#pragma once
// The base of texture resources.

#include "engine/core/QyResNode.h"

/// The base of texture resources; registered by name, owned by the texture manager.
///
/// So far it carries its class registration; its fields and behaviour come
/// with the renderer. Main thread only.
class QyResTextureBase : public QyResNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyResTextureBase();

  /// A new, constructed `QyResTextureBase`.
  QyResTextureBase* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class by name (tag "QMUK", instance size 176, parent
  /// `QyNodeBase`, manager the texture manager); no prototype.
  static void RegisterClass();
};
