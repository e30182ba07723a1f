#pragma once
// The chunk header of a data package from which a light definition is built.

#include "engine/core/QyChunkHeaderBase.h"

/// The chunk header of a data package from which a light definition is built; class tag "QLDH", owned by the
/// light manager.
///
/// So far it carries its class registration and the common head; its own
/// fields and the definition it builds come with the scene graph. Main thread only.
class QyDefLightHeader : public QyChunkHeaderBase {
 public:
  QyDefLightHeader() = default;

  /// A new header of the same class.
  QyDefLightHeader* CreateNew() override { return new QyDefLightHeader; }
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the header class (tag "QLDH", instance size 192, manager the light manager)
  /// with a new prototype.
  static void RegisterClass();
};
