#pragma once
// The renderer's manager of materials.

#include <cstdint>

#include "engine/core/QyManagerBase.h"
#include "engine/core/QyNodePtr.h"

/// Priority of the material manager.
inline constexpr std::int32_t QY_MATERIAL_MANAGER_PRIORITY = -949;

/// Owns the material definitions and hands out temporary materials for
/// one-off drawing (debug drawing above all).
///
/// So far it only hands out temporary materials; each is a new material,
/// reset to the default render-state word. Main thread only.
class QyMaterialManagerBase : public QyManagerBase {
 public:
  QyMaterialManagerBase();
  ~QyMaterialManagerBase() override;

  /// The material manager, or null.
  static QyMaterialManagerBase* Find() { return ms_pInstance; }

  /// A temporary material (a `QyDefMaterialNode`) with render-state word
  /// 0x841C61, no shader key and no textures; the caller may change the word
  /// before drawing with it. The handle is the caller's reference.
  virtual QyNodePtr AllocTempMaterial();

 private:
  static QyMaterialManagerBase* ms_pInstance;
};
