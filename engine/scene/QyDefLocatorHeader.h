#pragma once
// The chunk header of a data package from which a locator definition is built.

#include "engine/core/QyChunkHeaderBase.h"

/// The chunk header of a data package from which a locator definition is built; class tag "QODH", owned by
/// the entity manager.
///
/// So far it carries its class registration and the common head; its own
/// fields and the definition it builds come with the scene graph. Main thread only.
class QyDefLocatorHeader : public QyChunkHeaderBase {
 public:
  QyDefLocatorHeader() = default;

  /// A new header of the same class.
  QyDefLocatorHeader* CreateNew() override { return new QyDefLocatorHeader; }
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the header class (tag "QODH", instance size 160, manager the entity manager)
  /// with a new prototype.
  static void RegisterClass();
};
