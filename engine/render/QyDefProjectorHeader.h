#pragma once
// The chunk header of a data package from which a projector definition is built.

#include "engine/core/QyChunkHeaderBase.h"

/// The chunk header of a data package from which a projector definition is built; class tag "QPDH", owned by
/// the projector manager.
///
/// So far it carries its class registration and the common head; its own
/// fields and the definition it builds come with the renderer. Main thread only.
class QyDefProjectorHeader : public QyChunkHeaderBase {
 public:
  QyDefProjectorHeader() = default;

  /// A new header of the same class.
  QyDefProjectorHeader* CreateNew() override { return new QyDefProjectorHeader; }
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the header class (tag "QPDH", instance size 240, manager the projector manager)
  /// with a new prototype.
  static void RegisterClass();
};
