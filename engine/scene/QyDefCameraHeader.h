#pragma once
// The chunk header of a data package from which a camera definition is built.

#include "engine/core/QyChunkHeaderBase.h"

/// The chunk header of a data package from which a camera definition is built; class tag "QCEH", owned by the
/// camera manager.
///
/// So far it carries its class registration and the common head; its own
/// fields and the definition it builds come with the scene graph. Main thread only.
class QyDefCameraHeader : public QyChunkHeaderBase {
 public:
  QyDefCameraHeader() = default;

  /// A new header of the same class.
  QyDefCameraHeader* CreateNew() override { return new QyDefCameraHeader; }
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the header class (tag "QCEH", instance size 184, manager the camera manager)
  /// with a new prototype.
  static void RegisterClass();
};
