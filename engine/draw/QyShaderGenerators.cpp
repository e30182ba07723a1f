/*
 * Builds the complete source text of a shader from its key. QyShaderGenerateSource clears the
 * shared build buffer, puts fragment 0 at its head, picks a row by shader model, list and index,
 * and lets that row's generator append its template. Generators hold no state and differ in how
 * they fill the template: verbatim, by positional slots or by named tokens. The per-pixel ones
 * first lower the light counts in the shader's own key. The buffer and the piece model are shared,
 * so one source is built at a time and the next overwrites it.
 */
#include "engine/draw/QyShaderGenerators.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/draw/QyHlslFragments.h"
#include "engine/draw/QyMaterialManagerBase.h"
#include "engine/draw/QyShader.h"
#include "engine/draw/QyShaderSource.h"

namespace {

QyShaderPixelLightSource g_pMaxPixelLightsSource = nullptr;
// The shader model the pieces of the current generation are made for.
std::uint32_t g_uiPieceModel = 3;

// Keeps at most `limit` lights in `key`, removing one at a time from the
// kinds in turn: directional, point, third kind, radial, directional ...
void ReduceLights(QyShaderKey& key, std::uint32_t limit) {
  // Word 0 holds four counts of three bits each, at bits 17, 20, 23 and 26; the bits outside them
  // are kept.
  std::uint32_t& w0 = key.m_auiWords[0];
  constexpr std::uint32_t kShifts[] = {17, 20, 23, 26};
  std::uint32_t counts[4];
  std::uint32_t total = 0;
  for (std::uint32_t k = 0; k < 4; ++k) {
    counts[k] = (w0 >> kShifts[k]) & 7u;
    total += counts[k];
  }
  // Terminates because a total above the limit leaves some count non-zero. Counts 2, 1, 0, 1 with
  // limit 2: a directional light goes, then the point light, leaving 1, 0, 0, 1.
  for (std::uint32_t kind = 0; total > limit; kind = (kind + 1) % 4) {
    if (counts[kind] == 0) continue;
    --counts[kind];
    --total;
  }
  for (std::uint32_t k = 0; k < 4; ++k) w0 = (w0 & ~(7u << kShifts[k])) | (counts[k] << kShifts[k]);
}

// The two tokens every per-pixel generator expands.
std::string PrelightNormalMapText(const QyShaderPieces& pieces, bool prelight) {
  // The inactive text is a shader comment, so the token is replaced either way and adds no code.
  return pieces.bNormalMap && prelight ? "Diffuse.rgb=Diffuse.rgb+PreLightColour.rgb;"
                                       : "// no prelight normal map";
}
std::string LightMapNormalMapText(const QyShaderPieces& pieces, bool prelight) {
  return pieces.bNormalMap && pieces.bLightMap && prelight ? "LightMap=LightMap*fprelitndotl;"
                                                           : "// no normal map light map";
}

// The normal-and-gloss generators; `pixelModel11` selects the pixel model
// 1.1 lighting and gloss fragments.
void GenerateNormalGloss(QyShaderBuildBuffer& buffer, const char* templateText, QyShader& shader,
                         bool pixelModel11) {
  // Must come first: the pieces and counts below are made from the same key object, and the light
  // code has to agree with the reduced counts.
  ReduceLights(shader.GetKeyForWrite(), 2);
  const QyShaderKey& key = shader.GetKey();
  QyShaderPieces pieces;
  QyShaderBuildPieces(key, g_uiPieceModel, QyShaderBlendVariant::Default, pixelModel11 ? 69 : 68, pieces);
  const QyShaderKeyCounts counts = QyShaderCountsOf(key);
  // The token names have to match the templates letter for letter, so change a spelling in both
  // places or in neither.
  QyShaderTokenTable table;
  table.Add("QY_TOKEN_PS_ADD_PRELIGHT_MOD_NORMALMAP", PrelightNormalMapText(pieces, counts.bPrelight));
  table.Add("QY_TOKEN_MOD_LIGHTMAP_NORMALMAP", LightMapNormalMapText(pieces, counts.bPrelight));
  table.Add("QY_TOKEN_VS_IN_UV_STREAM_VS_DECL", pieces.vertexUvInputs);
  table.Add("QY_TOKEN_VS_IN_UV_STREAM_PS_DECL", pieces.uvInterpolators);
  table.Add("QY_TOKEN_VS_IN_DEFORMER_STREAM_DECL", pieces.deformerInputs);
  table.Add("QY_TOKEN_VS_IN_SKIN_STREAM_DECL", pieces.boneInputs);
  table.Add("QY_TOKEN_VS_IN_PRELIGHT_STREAM_DECL", pieces.prelightInput);
  table.Add("QY_TOKEN_VS_OUT_LIGHTS_FRAG", pieces.lightOutputs);
  table.Add("QY_TOKEN_VS_OUT_PRELIGHT_DECL", pieces.prelightOutput);
  table.Add("QY_TOKEN_VS_DEFMOER_FRAG", pieces.deformerFragment);
  table.Add("QY_TOKEN_VS_SKINNING_FRAG", pieces.skinningFragment);
  table.Add("QY_TOKEN_VS_STARTLIGHTS_FRAG", "\n");
  table.Add("QY_TOKEN_VS_DIRECTIONAL_FRAG", pieces.tangentDirectionalLights);
  table.Add("QY_TOKEN_VS_POINTLISGHT_FRAG", pieces.tangentPointLights);
  table.Add("QY_TOKEN_VS_RADIALLIGHTS_FRAG", pieces.tangentRadialLights);
  table.Add("QY_TOKEN_VS_ENDLIGHTS_FRAG", "\n");
  table.Add("QY_TOKEN_VS_PASSTHROUGH_PRELIGHT_FRAG", pieces.prelightPassThrough);
  table.Add("QY_TOKEN_VS_UV_TRANSFORMS_FRAG", pieces.uvTransforms);
  table.Add("QY_TOKEN_PS_TEXTURE_SAMPLERS_FRAG", pieces.samplers);
  table.Add("QY_TOKEN_PS_READNORMALMAP_FRAG", pieces.normalMapRead);
  table.Add("QY_TOKEN_PS_LIGHTING_FRAG", QyShaderPixelDiffuseFragment(counts.Lights(), pixelModel11));
  table.Add("QY_TOKEN_PS_PRELIGHT_FRAG", pieces.pixelPrelight);
  table.Add("QY_TOKEN_PS_BLENDEDTEXTURES_FRAG", pieces.blendedTextures);
  table.Add("QY_TOKEN_PS_BLEND_GLOSS_FRAG", pieces.gloss);
  std::string text = templateText;
  QyShaderExpandTokens(table, QY_HLSL_TOKEN_MARKER, text);
  buffer.Append(text);
}

}  // namespace

void QyShaderSetMaxPixelLightsSource(QyShaderPixelLightSource source) {
  g_pMaxPixelLightsSource = source;
}
std::uint32_t QyShaderGetMaxPixelLights() {
  // A source answering 8 gives 3; an answer of 0 stands, and ReduceLights then removes every
  // light.
  return std::min<std::uint32_t>(g_pMaxPixelLightsSource ? g_pMaxPixelLightsSource() : 2u, 3u);
}

// --- Generators -------------------------------------------------------------------------------

const QyShader_Default& QyShader_Default::Get() {
  // One object per type, made on first use; the tables store its address, and
  // QyShaderGenerateSource compares addresses to recognise a generator.
  static const QyShader_Default generator;
  return generator;
}

void QyShader_Default::Generate(QyShaderBuildBuffer& buffer, const char* templateText,
                                QyShader& /*shader*/) const {
  buffer.Append(templateText);
}

const QyShader_Default3D& QyShader_Default3D::Get() {
  static const QyShader_Default3D generator;
  return generator;
}

void QyShader_Default3D::Generate(QyShaderBuildBuffer& buffer, const char* templateText,
                                  QyShader& shader) const {
  const QyShaderKey& key = shader.GetKey();
  QyShaderPieces p;
  QyShaderBuildPieces(key, g_uiPieceModel, QyShaderBlendVariant::Default, 68, p);
  // Generator 10 without coordinate sets has no texture pieces.
  if (key.GetGeneratorIndex() == 10 && ((key.m_auiWords[3] >> 12) & 0xFu) == 0) {
    // The slots are filled by position, so unused pieces become blanks rather than being left out.
    // Word 3 of 0x0111 has zero in bits 12 to 15 and ends up here; 0x1111 does not.
    p.vertexUvInputs = p.uvInterpolators = p.uvTransforms = p.samplers = p.blendedTextures = " ";
  }
  // The order must follow the template's slots. The interpolators fill slots 5 and 16 with one and
  // the same piece, so both declarations agree.
  buffer.Append(QyShaderFormat(
      templateText, {p.vertexUvInputs, p.deformerInputs, p.boneInputs, p.prelightInput, p.uvInterpolators,
                     p.deformerFragment, p.skinningFragment, QyHlslFragment(37), p.directionalLights,
                     p.pointLights, p.radialLights, QyHlslFragment(38), p.prelightVertexAdd, p.uvTransforms,
                     p.samplers, p.uvInterpolators, p.blendedTextures}));
}

const QyShader_Projector_Default3D& QyShader_Projector_Default3D::Get() {
  static const QyShader_Projector_Default3D generator;
  return generator;
}

void QyShader_Projector_Default3D::Generate(QyShaderBuildBuffer& buffer, const char* templateText,
                                            QyShader& shader) const {
  const QyShaderKey& key = shader.GetKey();
  QyShaderPieces p;
  QyShaderBuildPieces(key, g_uiPieceModel, QyShaderBlendVariant::Projector, 68, p);
  // The three light slots are left empty; having lights in the key matters here just for fragment
  // 38.
  const bool lights = QyShaderCountsOf(key).Lights() != 0;
  buffer.Append(QyShaderFormat(
      templateText, {"", p.deformerInputs, p.boneInputs, p.uvInterpolators, p.deformerFragment,
                     p.skinningFragment, QyHlslFragment(37), "", "", "", lights ? QyHlslFragment(38) : "\n",
                     p.projectorCoordinates, p.samplers, p.uvInterpolators, p.blendedTextures}));
}

const QyShader_Nrm_Default3D& QyShader_Nrm_Default3D::Get() {
  static const QyShader_Nrm_Default3D generator;
  return generator;
}

void QyShader_Nrm_Default3D::Generate(QyShaderBuildBuffer& buffer, const char* templateText,
                                      QyShader& shader) const {
  // The limit is asked for at each generation, unlike the fixed two of the gloss generators, and
  // has to be applied before the pieces are built.
  ReduceLights(shader.GetKeyForWrite(), QyShaderGetMaxPixelLights());
  const QyShaderKey& key = shader.GetKey();
  QyShaderPieces p;
  QyShaderBuildPieces(key, g_uiPieceModel, QyShaderBlendVariant::Default, 68, p);
  const QyShaderKeyCounts counts = QyShaderCountsOf(key);
  // Slots 5 to 7 return as slots 18 to 20, so the two declarations made from them stay alike. With
  // one stage fg starts from Out, which is white; otherwise it starts from In.Colour.
  std::string text =
      QyShaderFormat(templateText, {p.vertexUvInputs,
                                    p.deformerInputs,
                                    p.boneInputs,
                                    p.prelightInput,
                                    p.uvInterpolators,
                                    p.lightOutputs,
                                    p.prelightOutput,
                                    p.deformerFragment,
                                    p.skinningFragment,
                                    "\n",
                                    p.tangentDirectionalLights,
                                    p.tangentPointLights,
                                    p.tangentRadialLights,
                                    "\n",
                                    p.prelightPassThrough,
                                    p.uvTransforms,
                                    p.samplers,
                                    p.uvInterpolators,
                                    p.lightOutputs,
                                    p.prelightOutput,
                                    "float4 Out=float4(1.0f,1.0f,1.0f,1.0f);",
                                    counts.uiStages == 1 ? "float4 fg=Out;" : "float4 fg=In.Colour;",
                                    p.normalMapRead,
                                    QyShaderPixelDiffuseFragment(counts.Lights(), false),
                                    p.pixelPrelight,
                                    p.blendedTextures,
                                    p.gloss});
  // Expanded after the slots are filled, so tokens that come in with the pieces are replaced too.
  QyShaderTokenTable table;
  table.Add("QY_TOKEN_PS_ADD_PRELIGHT_MOD_NORMALMAP", PrelightNormalMapText(p, counts.bPrelight));
  table.Add("QY_TOKEN_MOD_LIGHTMAP_NORMALMAP", LightMapNormalMapText(p, counts.bPrelight));
  QyShaderExpandTokens(table, QY_HLSL_TOKEN_MARKER, text);
  buffer.Append(text);
}

const QyShader_NrmGloss_Default3D& QyShader_NrmGloss_Default3D::Get() {
  static const QyShader_NrmGloss_Default3D generator;
  return generator;
}

void QyShader_NrmGloss_Default3D::Generate(QyShaderBuildBuffer& buffer, const char* templateText,
                                           QyShader& shader) const {
  GenerateNormalGloss(buffer, templateText, shader, false);
}

const QyShader_NrmGloss_Custom8_3D& QyShader_NrmGloss_Custom8_3D::Get() {
  static const QyShader_NrmGloss_Custom8_3D generator;
  return generator;
}

void QyShader_NrmGloss_Custom8_3D::Generate(QyShaderBuildBuffer& buffer, const char* templateText,
                                            QyShader& shader) const {
  // Builds its text just as QyShader_NrmGloss_Default3D does; the template comes from the table
  // row. As a type of its own, it is not matched by the gloss-map option test.
  GenerateNormalGloss(buffer, templateText, shader, false);
}

const QyShader_NrmGloss_Custom8_Ps_1_1_3D& QyShader_NrmGloss_Custom8_Ps_1_1_3D::Get() {
  static const QyShader_NrmGloss_Custom8_Ps_1_1_3D generator;
  return generator;
}

void QyShader_NrmGloss_Custom8_Ps_1_1_3D::Generate(QyShaderBuildBuffer& buffer, const char* templateText,
                                                   QyShader& shader) const {
  GenerateNormalGloss(buffer, templateText, shader, true);
}

// --- Tables ------------------------------------------------------------------------------------

const std::vector<QyShaderGeneratorEntry>& QyShaderGeneratorList(std::uint32_t model, std::uint32_t list) {
  using Entry = QyShaderGeneratorEntry;
  const QyShaderDefinitionBase* d = &QyShader_Default::Get();
  const QyShaderDefinitionBase* d3 = &QyShader_Default3D::Get();
  const QyShaderDefinitionBase* pr = &QyShader_Projector_Default3D::Get();
  const QyShaderDefinitionBase* nrm = &QyShader_Nrm_Default3D::Get();
  const QyShaderDefinitionBase* gl = &QyShader_NrmGloss_Default3D::Get();
  static const std::vector<Entry> kEmpty;
  // The position in a list is the generator index, and row 0 is null because index 0 means no
  // generator. Model 1 has no per-pixel rows in this list: indices 5, 7, 8 and 9 lead to template
  // 4.
  static const std::vector<Entry> kListA1 = {{nullptr, 0}, {d3, 2}, {d, 1},  {d3, 4}, {d, 3},  {d3, 4},
                                             {pr, 9},      {d3, 4}, {d3, 4}, {d3, 4}, {d3, 10}};
  static const std::vector<Entry> kListA23 = {{nullptr, 0}, {d3, 2}, {d, 1},   {d3, 4},  {d, 3},  {nrm, 5},
                                              {pr, 9},      {gl, 8}, {nrm, 6}, {nrm, 7}, {d3, 10}};
  // Differs from the list below in the last two rows: index 8 uses template 18 instead of 17, and
  // index 9 the pixel model 1.1 generator with template 20.
  static const std::vector<Entry> kListB1 = {
      {nullptr, 0}, {nrm, 13}, {d3, 14}, {d, 21},  {d, 22},
      {d, 23},      {d3, 15},  {d3, 16}, {d3, 18}, {&QyShader_NrmGloss_Custom8_Ps_1_1_3D::Get(), 20}};
  static const std::vector<Entry> kListB23 = {
      {nullptr, 0}, {nrm, 13}, {d3, 14}, {d, 21},  {d, 22},
      {d, 23},      {d3, 15},  {d3, 16}, {d3, 17}, {&QyShader_NrmGloss_Custom8_3D::Get(), 19}};
  if (model < 1 || model > 3) return kEmpty;
  if (model == 1) return list ? kListB1 : kListA1;
  return list ? kListB23 : kListA23;
}

const char* QyShaderGenerateSource(std::uint32_t index, std::uint32_t list, std::uint32_t /*id*/,
                                   QyShader& shader) {
  QyMaterialManagerBase* materials = QyMaterialManagerBase::Find();
  if (materials) materials->DetectShaderModel();
  if (index == 0 || index > 10) return nullptr;
  QyShaderBuildBuffer& buffer = QyShaderBuildBuffer::Get();
  buffer.Clear();
  buffer.Append(QyHlslFragment(0));
  const float inUse = materials ? materials->GetShaderModel() : 3.0f;
  // Rounds down and clamps before the cast: 2.5 gives 2, 0 gives 1 and 4 gives 3, so the result
  // has a list.
  std::uint32_t x = static_cast<std::uint32_t>(std::clamp(std::floor(inUse), 1.0f, 3.0f));
  // Set before the options below can lower x, so the pieces are made for the model in use even
  // when the row comes from a model 1 list.
  g_uiPieceModel = x;
  if (materials) {
    // Bound to the model in use; lowering x does not move it, so the second test sees the same
    // rows as the first.
    const auto& listA = QyShaderGeneratorList(x, 0);
    const auto generatorAt = [&listA, index]() {
      return index < listA.size() ? listA[index].pGenerator : nullptr;
    };
    // Tested against list A even when list B is asked for. At model 3, index 5 of list A changes
    // from the normal-map generator with template 5 to QyShader_Default3D with template 4; index 8
    // of list B changes from template 17 to 18.
    if (materials->m_uiEnableNormalMaps == 0 && generatorAt() == &QyShader_Nrm_Default3D::Get()) x = 1;
    if (materials->m_uiEnableGlossMaps == 0 && generatorAt() == &QyShader_NrmGloss_Default3D::Get()) x = 1;
  }
  const auto& entries = QyShaderGeneratorList(x, list & 1u);
  // Index 10 passes the first range check, but list B ends at 9.
  if (index >= entries.size() || !entries[index].pGenerator) return nullptr;
  entries[index].pGenerator->Generate(buffer, QyHlslFragment(entries[index].uiTemplate), shader);
  // A full buffer gives no source at all; QyShader::Build then makes no device objects and still
  // returns 1.
  return buffer.IsFull() ? nullptr : buffer.GetText();
}
