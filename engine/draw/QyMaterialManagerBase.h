#pragma once
// The renderer's manager of materials and their shader state.

#include <cstdint>

#include "engine/core/QyManagerBase.h"
#include "engine/core/QyNodePtr.h"
#include "engine/draw/QyMaterialPool.h"

/// Priority of the material manager.
inline constexpr std::int32_t QY_MATERIAL_MANAGER_PRIORITY = -949;

/// Owns the material definitions with their cached shader state, the
/// built-in materials and the pool of temporary materials.
///
/// Its class is registered by identity (tag "QMAM", no prototype); the
/// static `QyMaterialManager` is the one object, and the first one made is
/// the one `Find` answers. Its Init names it "QyMaterialManager", gives it
/// this class's identity and lists the material classes. Main thread only.
class QyMaterialManagerBase : public QyManagerBase {
 public:
  QyMaterialManagerBase();
  ~QyMaterialManagerBase() override;

  /// The material manager; a fatal error when none exists.
  static QyMaterialManagerBase& Get();
  /// The material manager, or null.
  static QyMaterialManagerBase* Find() { return ms_pInstance; }

  QY_DECLARE_MANAGER_CLASS(QyMaterialManagerBase);

  /// The options `m_uiEnableNormalMaps`, `m_uiEnableGlossMaps`,
  /// `m_uiShaderModel` and `m_uiAllowIHVShaderModel`.
  void RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* menu) override;
  /// Names the manager, takes this class's identity, lists the material
  /// classes, resets the shader counters and pre-allocates the pool; 1.
  int Init() override;
  /// Builds the built-in materials; 1.
  int PostInit() override;
  /// Recycles the pool and resets the per-frame material counter.
  void Update() override;
  /// Releases the default debug material and the pool's nodes, detaches the
  /// built-in materials, then the base clean-up.
  void PreShutdown() override;
  /// Releases every shader.
  void Shutdown() override;

  /// A new material (not pooled) at the head of the definitions; the
  /// handle is the caller's reference.
  QyNodePtr CreateMaterial();
  /// A pooled material reset to key word 0 = 0 (words 1 and 2 too), state
  /// word 0x841C61 and no stages; valid for this frame and the next. The
  /// pool keeps its own reference: the caller may drop the handle.
  virtual QyNodePtr AllocTempMaterial();
  /// A pooled material with `material`'s state word, key word 0 and stages
  /// (each texture referenced again); a plain temporary material for null.
  virtual QyNodePtr CopyTempMaterial(QyNodeBase* material);

  /// Starts a new shader generation: the cached shaders of every pooled
  /// material and definition are forgotten, every shader is released, the
  /// shader counters and the warm-up start again.
  virtual void InvalidateShaders();

  /// Sends the default render states and makes the default word 0x841C61
  /// the last one sent.
  virtual void SetDefaultRenderStates();
  /// The render-state word last sent to the device (process-wide).
  std::uint32_t GetCachedStateWord() const;
  void SetCachedStateWord(std::uint32_t word);

  /// Counts one material bound in this frame.
  void CountMaterial() { ++m_uiMaterialsThisFrame; }
  std::uint32_t GetMaterialCount() const { return m_uiMaterialsThisFrame; }

  QyMaterialPool& GetPool() { return m_Pool; }
  /// The default 3D debug material ("Qy_Material_Debug_3D"), or null.
  QyNodeBase* GetDefaultDebugMaterial() const { return m_pDebugMaterial.Get(); }

  /// The shader model in use after detection (1 to 3; 0 before).
  float GetShaderModel() const { return m_fShaderModel; }
  /// Reads the device's shader model, applies `m_uiShaderModel` and the
  /// maximum 3.0.
  virtual void DetectShaderModel();

  std::uint32_t m_uiEnableNormalMaps = 1;
  std::uint32_t m_uiEnableGlossMaps = 1;
  std::uint32_t m_uiShaderModel = 0;
  /// Carried only.
  std::uint32_t m_uiAllowIHVShaderModel = 0;

 protected:
  float m_fVertexShaderModel = 0.0f;
  float m_fPixelShaderModel = 0.0f;
  float m_fShaderModel = 0.0f;
  float m_fMaxShaderModel = 3.0f;

 private:
  static QyMaterialManagerBase* ms_pInstance;
  QyNodePtr m_pDebugMaterial;
  QyMaterialPool m_Pool;
  std::uint32_t m_uiMaterialsThisFrame = 0;
};
