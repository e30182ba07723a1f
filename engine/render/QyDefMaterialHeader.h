#pragma once
// The chunk header of a data package from which a material definition is built.

#include "engine/core/QyChunkHeaderBase.h"

/// The chunk header of a data package from which a material definition is built; class tag "QMDH", owned by
/// the material manager.
///
/// So far it carries its class registration and the common head; its own
/// fields and the definition it builds come with the renderer. Main thread only.
class QyDefMaterialHeader : public QyChunkHeaderBase {
 public:
  QyDefMaterialHeader() = default;

  /// A new header of the same class.
  QyDefMaterialHeader* CreateNew() override { return new QyDefMaterialHeader; }
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the header class (tag "QMDH", instance size 208, manager the material manager)
  /// with a new prototype.
  static void RegisterClass();
};
