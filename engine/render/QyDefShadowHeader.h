#pragma once
// The chunk header of a data package from which a shadow definition is built.

#include "engine/core/QyChunkHeaderBase.h"

/// The chunk header of a data package from which a shadow definition is built; class tag "QSHH", owned by the
/// shadow manager.
///
/// So far it carries its class registration and the common head; its own
/// fields and the definition it builds come with the renderer. Main thread only.
class QyDefShadowHeader : public QyChunkHeaderBase {
 public:
  QyDefShadowHeader() = default;

  /// A new header of the same class.
  QyDefShadowHeader* CreateNew() override { return new QyDefShadowHeader; }
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the header class (tag "QSHH", instance size 240, manager the shadow manager)
  /// with a new prototype.
  static void RegisterClass();
};
