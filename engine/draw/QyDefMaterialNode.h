#pragma once
// A material definition: how the renderer draws with it.

#include <cstdint>
#include <functional>

#include "engine/common/QyArray.h"
#include "engine/common/QyVector4.h"
#include "engine/core/QyDefNode.h"
#include "engine/core/QyNodePtr.h"
#include "engine/draw/QyFrameVector4.h"
#include "engine/draw/QyShaderKey.h"

class QyDeferredSection;
class QyShader;

/// Render-state word of a freshly reset material.
inline constexpr std::uint32_t QY_MATERIAL_DEFAULT_RENDER_STATE = 0x841C61;
/// Key word 0 of a fresh material: generator 3 of the standard list.
inline constexpr std::uint32_t QY_MATERIAL_DEFAULT_KEY_WORD0 = 6;

/// Fields of the render-state word: bit offset and width.
enum QyMaterialStateField : std::uint32_t {
  QY_STATE_CULL,
  QY_STATE_PRELIT,
  QY_STATE_ALPHABLEND,
  QY_STATE_ALPHATEST,
  QY_STATE_DEPTHWRITE,
  QY_STATE_DEPTH,
  QY_STATE_STENCIL,
  QY_STATE_ALPHAFUNC,
  QY_STATE_DEPTHFUNC,
  QY_STATE_STENCILFUNC,
  QY_STATE_BLENDFUNC,
  QY_STATE_FILLMODE,
  QY_STATE_FIELD_COUNT,
};

/// Where each field lies in the render-state word.
struct QyMaterialStateBits {
  std::uint32_t m_uiShift;
  std::uint32_t m_uiWidth;
  std::uint32_t Mask() const { return ((1u << m_uiWidth) - 1u) << m_uiShift; }
  std::uint32_t Read(std::uint32_t word) const { return (word & Mask()) >> m_uiShift; }
  std::uint32_t Write(std::uint32_t word, std::uint32_t value) const {
    return (word & ~Mask()) | ((value << m_uiShift) & Mask());
  }
};
inline constexpr QyMaterialStateBits QY_MATERIAL_STATE_BITS[QY_STATE_FIELD_COUNT] = {
    {0, 2}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 3}, {11, 3}, {14, 3}, {17, 5}, {22, 2},
};

/// One row of the blend table: source factor, destination factor and
/// operation, in the device's numbering.
struct QyBlendRow {
  std::uint32_t m_uiSource;
  std::uint32_t m_uiDestination;
  std::uint32_t m_uiOperation;
  bool operator==(const QyBlendRow&) const = default;
};
/// The row a `BlendFunc` value selects: values above 12 select row 2, the
/// default.
const QyBlendRow& QyBlendTableRow(std::uint32_t blendFunc);

/// Section flags that change the render states of one draw.
enum : std::uint32_t {
  QY_SECTION_WIREFRAME = 0x1,
  QY_SECTION_UNTEXTURED = 0x2,
  QY_SECTION_CULL_NONE = 0x4,
  QY_SECTION_CULL_CLOCKWISE = 0x20,
  QY_SECTION_DEPTH_ALWAYS = 0x40,
  QY_SECTION_NO_DEPTH_WRITE = 0x80,
  QY_SECTION_DEPTH_LESS = 0x100,
};

/// One texture stage of a material. Flags: bits 0-3 the stage kind (0 none,
/// 1 texture, 2-9 blend operations, 10 light map, 11 emission, 12 gloss,
/// 13 normal map), bits 4-7 the texture-coordinate mode.
struct QyMaterialTextureStage {
  enum : std::uint32_t {
    KIND_NONE = 0,
    KIND_TEXTURE = 1,
    KIND_MULTIPLY = 2,
    KIND_LIGHT_MAP = 10,
    KIND_EMISSION = 11,
    KIND_GLOSS = 12,
    KIND_NORMAL_MAP = 13,
  };

  std::uint32_t m_uiFlags = 0;
  std::uint32_t m_uiReserved = 0;
  /// The texture definition (`QyDefTextureNode`), or none.
  QyNodePtr m_pTexture;
  /// While a material is being loaded: the index of the texture's chunk
  /// header in its package, -1 for none.
  std::int32_t m_iChunkIndex = -1;
  std::uint32_t m_uiReserved2 = 0;

  /// All fields zero, no texture, no chunk index.
  void Init();
  std::uint32_t GetKind() const { return m_uiFlags & 0xFu; }
  std::uint32_t GetCoordinateMode() const { return (m_uiFlags >> 4) & 0xFu; }
  /// Sets the texture; with a texture a kind of 0 becomes 1 (10 for a
  /// light-map texture), without one the kind becomes 0; a kind already set
  /// stays.
  void SetTexture(QyNodeBase* texture);
};

/// A per-material pixel-shader constant: its value per frame buffer and its
/// register.
struct QyMaterialPixelConstant {
  QyFrameVector4 m_Value;
  std::uint32_t m_uiRegister = 0;
};

/// A material definition: the render-state word, the shader key words, a
/// colour multiplier and addend, shading constants, pixel constants and its
/// texture stages (at most 8 are bound and keyed). Main thread only.
class QyDefMaterialNode : public QyDefNode {
 public:
  /// Stages bound and keyed: one nibble per stage in a key word.
  static constexpr std::uint32_t TEXTURE_STAGES = 8;
  static constexpr std::uint32_t SHADING_PARAMETERS = 11;

  /// A material with the identity of its class's descriptor and the
  /// defaults: key word 0 = 6, state word 0x841C61, constant alpha 1,
  /// specular power 64, gloss 0, multiplier (1, 1, 1, 1), addend 0, no
  /// stages.
  QyDefMaterialNode();
  ~QyDefMaterialNode() override;

  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDefMaterialNode);

  /// Releases every stage texture and forgets the stages.
  void OnRelease() override;
  /// Resolves the stages' chunk indices against the package being loaded;
  /// 1.
  int PostCreate() override;

  /// Resolves each stage's chunk index: the definition `definitionAt` gives
  /// for that index when it is a texture definition, else no texture. The
  /// chunk indices are forgotten.
  void ResolveStageTextures(std::uint32_t headerCount,
                            const std::function<QyDefNode*(std::uint32_t)>& definitionAt);

  /// Puts every field back to the defaults and drops the stages and pixel
  /// constants (pooled materials are reused this way).
  void ResetToDefaults();

  // --- Render-state word -------------------------------------------------------------

  std::uint32_t GetRenderStateWord() const { return m_uiState; }
  void SetRenderStateWord(std::uint32_t word) { m_uiState = word; }
  std::uint32_t GetStateField(QyMaterialStateField field) const {
    return QY_MATERIAL_STATE_BITS[field].Read(m_uiState);
  }

  /// The setters: each sends one render state for a field value.
  virtual void Cull(std::uint32_t value);
  virtual void AlphaBlend(std::uint32_t value);
  virtual void AlphaTest(std::uint32_t value);
  virtual void DepthWrite(std::uint32_t value);
  virtual void Depth(std::uint32_t value);
  virtual void Stencil(std::uint32_t value);
  virtual void AlphaFunc(std::uint32_t value);
  virtual void DepthFunc(std::uint32_t value);
  virtual void StencilFunc(std::uint32_t value);
  /// Sends the row's factors and operation, each only when it differs from
  /// the last one sent.
  virtual void BlendFunc(std::uint32_t value);
  virtual void FillMode(std::uint32_t value);

  /// Sends, through the setters, every field of `word` that differs from the
  /// last word sent, and remembers `word`.
  void SendStateWord(std::uint32_t word);

  // --- Drawing -----------------------------------------------------------------------

  /// Binds the material for drawing outside a deferred section: states,
  /// textures, shader, colours and pixel constants.
  virtual void Apply();
  /// Makes the device draw one deferred section with this material; 0 when
  /// the section is not drawn (its combined colour alpha is 0).
  virtual int SetRenderStates(const QyDeferredSection& section);

  // --- Stages ------------------------------------------------------------------------

  /// Sets the texture of stage `stage` (which must be below the stage count)
  /// when the material has stages; a material without stages gets a new
  /// stage with `texture`.
  void SetTextureStage(QyNodeBase* texture, std::uint32_t stage);
  /// Appends a copy of `stage`; its index.
  std::uint32_t AddStage(const QyMaterialTextureStage& stage) { return m_aStages.Add(stage); }
  std::uint32_t GetStageCount() const { return m_aStages.GetCount(); }
  const QyMaterialTextureStage& GetStage(std::uint32_t index) const { return m_aStages[index]; }
  QyMaterialTextureStage& GetStage(std::uint32_t index) { return m_aStages[index]; }
  /// The texture of `stage`, or null.
  QyNodeBase* GetTexture(std::uint32_t stage) const {
    return stage < m_aStages.GetCount() ? m_aStages[stage].m_pTexture.Get() : nullptr;
  }
  /// Drops every stage.
  void ClearStages() { m_aStages.Clear(); }

  /// Adds a pixel constant for `reg` holding `value` in both frames; its
  /// index.
  std::uint32_t AddPixelConstant(std::uint32_t reg, const QyVector4& value);
  std::uint32_t GetPixelConstantCount() const { return m_aPixelConstants.GetCount(); }
  QyMaterialPixelConstant& GetPixelConstant(std::uint32_t index) { return m_aPixelConstants[index]; }

  // --- Shader key and cache ----------------------------------------------------------

  QyShaderKey& GetKey() { return m_Key; }
  const QyShaderKey& GetKey() const { return m_Key; }
  QyShaderKey& GetAlternateKey() { return m_AltKey; }
  std::uint32_t GetLightMapFlag() const { return m_uiLightMap; }
  std::uint32_t GetAlternateLightMapFlag() const { return m_uiAltLightMap; }
  QyShader* GetCachedShader() const { return m_pShader; }
  QyShader* GetCachedAlternateShader() const { return m_pAltShader; }
  /// Forgets both cached shaders.
  void ClearCachedShaders() {
    m_pShader = nullptr;
    m_pAltShader = nullptr;
  }

  // --- Colours and shading constants -------------------------------------------------

  QyVector4 m_ColourMul{1.0f, 1.0f, 1.0f, 1.0f};
  QyVector4 m_ColourAdd{0.0f, 0.0f, 0.0f, 0.0f};
  float m_fConstantAlpha = 1.0f;
  float m_fSpecularPower = 64.0f;
  float m_fGlossScale = 0.0f;
  /// Copied from data files; carried only.
  std::uint32_t m_auiShadingParameters[SHADING_PARAMETERS] = {};

 private:
  friend class QyMaterialManagerBase;

  // Clears the cached shaders when the shader generation moved on.
  void CheckShaderGeneration();
  // Binds the textures of the stages (the default texture for none).
  void BindTextures(const QyDeferredSection* section);
  // Key word 0's prelight and light-count bits for a section.
  void ComposeSectionKey(const QyDeferredSection& section);
  // Word 3 of a key: the section's stream counts, one nibble each.
  static std::uint32_t StreamCountWord(const QyDeferredSection& section);
  // Words 1 and 2 of a key from the stages, and whether one is a light map.
  void FillStageWords(QyShaderKey& key, std::uint32_t& lightMap) const;
  // Completes the keys, chooses the main or alternate path, looks the
  // shader up and binds it; the ambient colour to send.
  QyVector4 SelectShader(const QyDeferredSection& section);
  // Sends the colour registers and the pixel constants.
  void SendColours(const QyVector4& multiplier, const QyVector4& addend);
  void SendPixelConstants();

  QyShader* m_pShader = nullptr;
  QyShader* m_pAltShader = nullptr;
  std::uint32_t m_uiShaderGeneration = 0;
  QyShaderKey m_Key;
  std::uint32_t m_uiLightMap = 0;
  QyShaderKey m_AltKey;
  std::uint32_t m_uiAltLightMap = 0;
  std::uint32_t m_uiState = QY_MATERIAL_DEFAULT_RENDER_STATE;
  QyArray<QyMaterialTextureStage> m_aStages{16};
  QyArray<std::uint32_t> m_aSecond{16};
  QyArray<QyMaterialPixelConstant> m_aPixelConstants{16};
};
