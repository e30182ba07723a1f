#pragma once
// The chunk header of a data package from which an entity definition is built.

#include "engine/core/QyChunkHeaderBase.h"

/// The chunk header of a data package from which an entity definition is built; class tag "QEDH", owned by
/// the entity manager.
///
/// So far it carries its class registration and the common head; its own
/// fields and the definition it builds come with the scene graph. Main thread only.
class QyDefEntityHeader : public QyChunkHeaderBase {
 public:
  QyDefEntityHeader() = default;

  /// A new header of the same class.
  QyDefEntityHeader* CreateNew() override { return new QyDefEntityHeader; }
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the header class (tag "QEDH", instance size 240, manager the entity manager)
  /// with a new prototype.
  static void RegisterClass();
};
