#pragma once
// The definition of a camera.

#include "engine/core/QyDefTransformNode.h"

/// A camera definition: a transform definition whose matrix places the
/// camera. A data package hangs each of its root camera definitions under
/// the area definition that contains the camera's position.
///
/// So far it carries its class identity and answers the loader's camera
/// test; its registration with the camera manager, its fields and its
/// instances come with the cameras. Main thread only.
class QyDefCameraNode : public QyDefTransformNode {
 public:
  QyDefCameraNode();

  /// A new, constructed `QyDefCameraNode`.
  QyDefCameraNode* CreateNew() override;
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  bool IsCameraDefinition() const override { return true; }
  /// No attributes of its own yet.
  void RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) override {}

  /// The class's descriptor.
  static QyClassDesc* StaticClassDesc();
  /// Registers the class (tag "QCEN", instance size 308, parent
  /// `QyDefTransformNode`, manager the camera manager) with a new prototype.
  static void RegisterClass();
};
