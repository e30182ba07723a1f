#pragma once
// The chunk header of a data package from which a texture definition is built.

#include "engine/core/QyChunkHeaderBase.h"

/// The chunk header of a data package from which a texture definition is built; class tag "QMTH", owned by
/// the texture manager.
///
/// So far it carries its class registration and the common head; its own
/// fields and the definition it builds come with the renderer. Main thread only.
class QyResTextureHeader : public QyChunkHeaderBase {
 public:
  QyResTextureHeader() = default;

  /// A new header of the same class.
  QyResTextureHeader* CreateNew() override { return new QyResTextureHeader; }
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the header class (tag "QMTH", instance size 88, manager the texture manager)
  /// with a new prototype.
  static void RegisterClass();
};
