#pragma once
// The chunk header of a data package from which a cube environment map definition is built.

#include "engine/core/QyChunkHeaderBase.h"

/// The chunk header of a data package from which a cube environment map definition is built; class tag
/// "QCVH", owned by the entity manager.
///
/// So far it carries its class registration and the common head; its own
/// fields and the definition it builds come with the renderer. Main thread only.
class QyDefCubeEnvHeader : public QyChunkHeaderBase {
 public:
  QyDefCubeEnvHeader() = default;

  /// A new header of the same class.
  QyDefCubeEnvHeader* CreateNew() override { return new QyDefCubeEnvHeader; }
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the header class (tag "QCVH", instance size 240, manager the entity manager)
  /// with a new prototype.
  static void RegisterClass();
};
