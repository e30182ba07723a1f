#pragma once
// The chunk header of a data package from which an area definition is built.

#include "engine/core/QyChunkHeaderBase.h"

/// The chunk header of a data package from which an area definition is built; class tag "QMAH", owned by the
/// area manager.
///
/// So far it carries its class registration and the common head; its own
/// fields and the definition it builds come with the scene graph. Main thread only.
class QyDefAreaHeader : public QyChunkHeaderBase {
 public:
  QyDefAreaHeader() = default;

  /// A new header of the same class.
  QyDefAreaHeader* CreateNew() override { return new QyDefAreaHeader; }
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the header class (tag "QMAH", instance size 232, manager the area manager)
  /// with a new prototype.
  static void RegisterClass();
};
