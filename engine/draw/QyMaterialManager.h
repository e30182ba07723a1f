#pragma once
// The material manager: the one object of the renderer's material management.

#include "engine/draw/QyMaterialManagerBase.h"

/// The static material manager object, made by the engine's bootstrap. Its
/// class (tag "QMAT") is registered with a prototype that is no manager (it
/// is taken off the manager list); the object itself carries the identity of
/// `QyMaterialManagerBase` ("QMAM") from its Init on.
///
/// Adds the device part to the base: at Init the first 96 vertex and 8
/// pixel constant registers are sent as zero and the shader model is
/// detected. Main thread only.
class QyMaterialManager : public QyMaterialManagerBase {
 public:
  QyMaterialManager() = default;

  /// The material manager, or null.
  static QyMaterialManager* Find() { return dynamic_cast<QyMaterialManager*>(QyMaterialManagerBase::Find()); }

  QY_DECLARE_MANAGER_CLASS(QyMaterialManager);

  int Init() override;
};
