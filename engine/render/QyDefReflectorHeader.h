#pragma once
// The chunk header of a data package from which a reflector definition is built.

#include "engine/core/QyChunkHeaderBase.h"

/// The chunk header of a data package from which a reflector definition is built; class tag "QRDH", owned by
/// the entity manager.
///
/// So far it carries its class registration and the common head; its own
/// fields and the definition it builds come with the renderer. Main thread only.
class QyDefReflectorHeader : public QyChunkHeaderBase {
 public:
  QyDefReflectorHeader() = default;

  /// A new header of the same class.
  QyDefReflectorHeader* CreateNew() override { return new QyDefReflectorHeader; }
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the header class (tag "QRDH", instance size 248, manager the entity manager)
  /// with a new prototype.
  static void RegisterClass();
};
