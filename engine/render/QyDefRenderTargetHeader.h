#pragma once
// The chunk header of a data package from which a render target definition is built.

#include "engine/core/QyChunkHeaderBase.h"

/// The chunk header of a data package from which a render target definition is built; class tag "QTDH", owned
/// by the entity manager.
///
/// So far it carries its class registration and the common head; its own
/// fields and the definition it builds come with the renderer. Main thread only.
class QyDefRenderTargetHeader : public QyChunkHeaderBase {
 public:
  QyDefRenderTargetHeader() = default;

  /// A new header of the same class.
  QyDefRenderTargetHeader* CreateNew() override { return new QyDefRenderTargetHeader; }
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the header class (tag "QTDH", instance size 240, manager the entity manager)
  /// with a new prototype.
  static void RegisterClass();
};
