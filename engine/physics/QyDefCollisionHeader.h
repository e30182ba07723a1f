#pragma once
// The chunk header of a data package from which a collision definition is built.

#include "engine/core/QyChunkHeaderBase.h"

/// The chunk header of a data package from which a collision definition is built; class tag "QCDH", owned by
/// the physics manager.
///
/// So far it carries its class registration and the common head; its own
/// fields and the definition it builds come with the physics. Main thread only.
class QyDefCollisionHeader : public QyChunkHeaderBase {
 public:
  QyDefCollisionHeader() = default;

  /// A new header of the same class.
  QyDefCollisionHeader* CreateNew() override { return new QyDefCollisionHeader; }
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the header class (tag "QCDH", instance size 96, manager the physics manager)
  /// with a new prototype.
  static void RegisterClass();
};
