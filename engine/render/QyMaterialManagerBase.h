#pragma once
// The renderer's manager of materials and their shader state.

#include <cstdint>

#include "engine/core/QyManagerBase.h"
#include "engine/core/QyNodePtr.h"

/// Priority of the material manager.
inline constexpr std::int32_t QY_MATERIAL_MANAGER_PRIORITY = -949;

/// Owns the material definitions with their cached shader state and the
/// shader cache, and hands out temporary materials for one-off drawing (debug
/// drawing above all).
///
/// Its class is registered by identity (tag "QMAM", no prototype); the
/// static `QyMaterialManager` is the one object, and the first one made is
/// the one `Find` answers. Its Init names it "QyMaterialManager", gives it
/// this class's identity and lists the material classes.
///
/// Until the renderer exists there is no shader state to drop, and each
/// temporary material is a new material reset to the default render-state
/// word. Main thread only.
class QyMaterialManagerBase : public QyManagerBase {
 public:
  QyMaterialManagerBase();
  ~QyMaterialManagerBase() override;

  /// The material manager; a fatal error when none exists.
  static QyMaterialManagerBase& Get();
  /// The material manager, or null.
  static QyMaterialManagerBase* Find() { return ms_pInstance; }

  QY_DECLARE_MANAGER_CLASS(QyMaterialManagerBase);

  /// Names the manager, takes this class's identity and lists the material
  /// classes; 1.
  int Init() override;

  /// A temporary material (a `QyDefMaterialNode`) with render-state word
  /// 0x841C61, no shader key and no textures; the caller may change the word
  /// before drawing with it. The handle is the caller's reference.
  virtual QyNodePtr AllocTempMaterial();
  /// A temporary material (as `AllocTempMaterial`) that copies `material`'s
  /// render-state word and textures; a plain temporary material for null.
  virtual QyNodePtr CopyTempMaterial(QyNodeBase* material);

  /// Drops the cached shader state of every material definition and empties
  /// the shader cache, so that each material's shader is built again on its
  /// next use.
  virtual void InvalidateShaders() {}

  /// Sends the default render states and makes the default word 0x841C61
  /// the cached one.
  virtual void SetDefaultRenderStates();
  /// The render-state word last sent to the device.
  std::uint32_t GetCachedStateWord() const { return m_uiCachedStateWord; }
  void SetCachedStateWord(std::uint32_t word) { m_uiCachedStateWord = word; }

 private:
  static QyMaterialManagerBase* ms_pInstance;
  std::uint32_t m_uiCachedStateWord = 0x841C61;
};
