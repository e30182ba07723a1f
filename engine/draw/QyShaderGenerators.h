#pragma once
// The shader generators: each turns a shader key and a template into a
// complete source, chosen per key by the generator tables.

#include <cstdint>
#include <vector>

class QyShader;
class QyShaderBuildBuffer;

/// A generator: appends the source of `shader`'s key, made from
/// `templateText`, to the build buffer.
class QyShaderDefinitionBase {
 public:
  QyShaderDefinitionBase() = default;
  virtual ~QyShaderDefinitionBase() = default;
  QyShaderDefinitionBase(const QyShaderDefinitionBase&) = delete;
  QyShaderDefinitionBase& operator=(const QyShaderDefinitionBase&) = delete;
  virtual void Generate(QyShaderBuildBuffer& buffer, const char* templateText, QyShader& shader) const = 0;
};

/// Appends the template unchanged (complete shaders).
class QyShader_Default : public QyShaderDefinitionBase {
 public:
  static const QyShader_Default& Get();
  void Generate(QyShaderBuildBuffer& buffer, const char* templateText, QyShader& shader) const override;
};

/// Per-vertex lighting, textured or not (17 slots).
class QyShader_Default3D : public QyShaderDefinitionBase {
 public:
  static const QyShader_Default3D& Get();
  void Generate(QyShaderBuildBuffer& buffer, const char* templateText, QyShader& shader) const override;
};

/// The projector texture (15 slots).
class QyShader_Projector_Default3D : public QyShaderDefinitionBase {
 public:
  static const QyShader_Projector_Default3D& Get();
  void Generate(QyShaderBuildBuffer& buffer, const char* templateText, QyShader& shader) const override;
};

/// Per-pixel lighting with a normal map (27 slots, two tokens).
class QyShader_Nrm_Default3D : public QyShaderDefinitionBase {
 public:
  static const QyShader_Nrm_Default3D& Get();
  void Generate(QyShaderBuildBuffer& buffer, const char* templateText, QyShader& shader) const override;
};

/// Normal and gloss maps: the template's 24 tokens, at most two lights.
class QyShader_NrmGloss_Default3D : public QyShaderDefinitionBase {
 public:
  static const QyShader_NrmGloss_Default3D& Get();
  void Generate(QyShaderBuildBuffer& buffer, const char* templateText, QyShader& shader) const override;
};

/// The PDA screen, as the normal-and-gloss generator.
class QyShader_NrmGloss_Custom8_3D : public QyShaderDefinitionBase {
 public:
  static const QyShader_NrmGloss_Custom8_3D& Get();
  void Generate(QyShaderBuildBuffer& buffer, const char* templateText, QyShader& shader) const override;
};

/// The PDA screen for pixel model 1.1: its lighting and gloss fragments.
class QyShader_NrmGloss_Custom8_Ps_1_1_3D : public QyShaderDefinitionBase {
 public:
  static const QyShader_NrmGloss_Custom8_Ps_1_1_3D& Get();
  void Generate(QyShaderBuildBuffer& buffer, const char* templateText, QyShader& shader) const override;
};

/// One row of a generator list: the generator and its template fragment.
struct QyShaderGeneratorEntry {
  const QyShaderDefinitionBase* pGenerator = nullptr;
  std::uint32_t uiTemplate = 0;
};

/// List A (list 0) or B (list 1) of the table of shader model `model`
/// (1-3; others give an empty list).
const std::vector<QyShaderGeneratorEntry>& QyShaderGeneratorList(std::uint32_t model, std::uint32_t list);

/// Where the normal-map generator's light limit comes from: a function the
/// light manager installs, answering its `m_uiMaxDynamicPixelLightsPerEntity`
/// (the renderer cannot reach the scene's managers itself). Read at each
/// generation, so a changed option holds for every shader built afterwards.
using QyShaderPixelLightSource = std::uint32_t (*)();
void QyShaderSetMaxPixelLightsSource(QyShaderPixelLightSource source);
/// The most lights the normal-map generator keeps: the source's answer
/// clamped to 3 (the most a light selection hands a section), 2 without a
/// source.
std::uint32_t QyShaderGetMaxPixelLights();

/// The complete source of `shader`'s key (generator `index` of list
/// `list`) in the build buffer, or null: index 0 or above 10, an index
/// beyond its list, or a source of 131072 characters or more. A per-pixel
/// generator may reduce the light counts of the shader's key.
const char* QyShaderGenerateSource(std::uint32_t index, std::uint32_t list, std::uint32_t id,
                                   QyShader& shader);
