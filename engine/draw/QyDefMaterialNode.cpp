/*
 * Turns a material's state word, texture stages, colours and shader key into device state for a
 * draw. Apply uses the material's own values, while SetRenderStates merges in those of a deferred
 * section and chooses between a main and an alternate shader. Both drop outdated shaders first,
 * then send the state word, bind textures, pick a shader and send constants. The last word and
 * blend row sent are shared by the whole process, and only differences from them reach the device,
 * so they have to agree with what the device holds. Materials from a package first have their
 * chunk indices replaced by textures in PostCreate.
 */
#include "engine/draw/QyDefMaterialNode.h"

#include "engine/common/QyKindCast.h"
#include "engine/common/QyMatrix44.h"
#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyClockManager.h"
#include "engine/core/QyDefFileNode.h"
#include "engine/core/QySgNode.h"
#include "engine/draw/QyDefTextureNode.h"
#include "engine/draw/QyDeferredSection.h"
#include "engine/draw/QyDeviceState.h"
#include "engine/draw/QyMaterialManager.h"
#include "engine/draw/QyMeshPart.h"
#include "engine/draw/QyResTexture.h"
#include "engine/draw/QyShaderManager.h"
#include "engine/draw/QyTextureManagerBase.h"

namespace {

// Blend factors and operations in the device's numbering.
enum : std::uint32_t {
  // Factors and operations are separate numberings, so the same value can occur in both: kZero and
  // kAdd are both 1.
  kZero = 1,
  kOne = 2,
  kSrcAlpha = 5,
  kInvSrcAlpha = 6,
  kInvDestAlpha = 8,
  kDestColour = 9,
  kSrcColour2 = 16,
  kAdd = 1,
  kRevSubtract = 3,
  kMin = 4,
  kMax = 5,
};

// The index is the value of the state word's BlendFunc field, so the order of the rows is fixed by
// stored words. Row 3, for example, adds the source scaled by its alpha to the target.
constexpr QyBlendRow kBlendTable[13] = {
    {kSrcAlpha, kInvSrcAlpha, kAdd},
    {kOne, kZero, kAdd},
    {kSrcAlpha, kInvSrcAlpha, kAdd},
    {kSrcAlpha, kOne, kAdd},
    {kOne, kOne, kAdd},
    {kOne, kOne, kRevSubtract},
    {kSrcAlpha, kOne, kRevSubtract},
    {kDestColour, kZero, kAdd},
    {kInvSrcAlpha, kSrcAlpha, kRevSubtract},
    {kSrcAlpha, kInvSrcAlpha, kMin},
    {kSrcAlpha, kInvSrcAlpha, kMax},
    {kSrcColour2, kSrcColour2, kMin},
    {kInvDestAlpha, kOne, kMin},
};
constexpr std::uint32_t kDefaultBlendRow = 2;

// The device's cull values for the field: none, counter-clockwise,
// clockwise, none.
constexpr std::uint32_t kCullValues[4] = {1, 3, 2, 1};
// The device's fill values: point, wireframe, solid, point.
constexpr std::uint32_t kFillValues[4] = {1, 2, 3, 1};

// Resource flag of textures drawn even on untextured sections.
constexpr std::uint32_t kKeepOnUntextured = 0x4000;

void Send(std::uint32_t state, std::uint32_t value) {
  if (platform::GpuDevice* device = QyDeviceState::Get().GetDevice()) device->SetRenderState(state, value);
}

void SendVertex(std::uint32_t reg, const QyVector4& value) {
  const float v[4] = {value.x, value.y, value.z, value.w};
  QyDeviceState::Get().SetVertexConstants(reg, v, 1);
}

void SendPixel(std::uint32_t reg, const QyVector4& value) {
  const float v[4] = {value.x, value.y, value.z, value.w};
  QyDeviceState::Get().SetPixelConstants(reg, v, 1);
}

// Sends the transpose of `m` to four vertex registers from `reg`.
void SendTransposed(std::uint32_t reg, const QyMatrix44& m) {
  // Element m[3][0] of the translation row lands in v[3], so each register ends with one
  // translation component.
  float v[16];
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) v[row * 4 + column] = m.m[column][row];
  }
  QyDeviceState::Get().SetVertexConstants(reg, v, 4);
}

// Null when the node is not a texture definition or when its resource is not a QyResTexture;
// callers test for it before reading flags.
QyResTexture* StageTextureResource(QyNodeBase* texture) {
  auto* definition = QyKindCast<QyDefTextureNode>(texture);
  return definition ? QyKindCast<QyResTexture>(definition->GetResource()) : nullptr;
}

// The last state word and blend row sent to the device (process-wide).
std::uint32_t g_lastStateWord = QY_MATERIAL_DEFAULT_RENDER_STATE;
// BlendFunc skips each value that equals the one recorded here.
QyBlendRow g_lastBlend = kBlendTable[kDefaultBlendRow];

}  // namespace

const QyBlendRow& QyBlendTableRow(std::uint32_t blendFunc) {
  // Values of 13 and above fall back to row 2, ordinary alpha blending, instead of reading past
  // the table.
  return kBlendTable[blendFunc < 13 ? blendFunc : kDefaultBlendRow];
}

std::uint32_t QyMaterialLastStateWord() {
  return g_lastStateWord;
}
void QyMaterialSetLastStateWord(std::uint32_t word) {
  // Nothing is sent: this only moves the base against which the next SendStateWord looks for
  // changes.
  g_lastStateWord = word;
}
void QyMaterialForgetBlend() {
  // Nothing is sent here either. After this the next BlendFunc sends just the values that differ
  // from row 2.
  g_lastBlend = kBlendTable[kDefaultBlendRow];
}

// --- Stages ------------------------------------------------------------------------------

void QyMaterialTextureStage::Init() {
  m_uiFlags = 0;
  m_uiReserved = 0;
  m_pTexture.Release();
  // An index of -1 means that no texture is waiting to be resolved.
  m_iChunkIndex = -1;
  m_uiReserved2 = 0;
}

void QyMaterialTextureStage::SetTexture(QyNodeBase* texture) {
  m_pTexture.Reset(texture);
  if (!texture) {
    // Only the kind in the low four bits is cleared, so flags 0x2A become 0x20 and the coordinate
    // mode stays.
    m_uiFlags &= ~0xFu;
    return;
  }
  // A kind that is already set wins over the texture's own, so replacing a texture does not change
  // how the stage is combined.
  if (GetKind() != KIND_NONE) return;
  const QyResTexture* resource = StageTextureResource(texture);
  const bool lightMap = resource && (resource->m_uiFlags & QY_TEXFLAG_LIGHT_MAP) != 0;
  // The kind bits are zero at this point, so the OR sets them exactly.
  m_uiFlags |= lightMap ? KIND_LIGHT_MAP : KIND_TEXTURE;
}

// --- Node --------------------------------------------------------------------------------

QyDefMaterialNode::QyDefMaterialNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
  m_Key.m_auiWords[0] = QY_MATERIAL_DEFAULT_KEY_WORD0;
  m_AltKey.m_auiWords[0] = QY_MATERIAL_DEFAULT_KEY_WORD0;
  // The parameters are integer words that hold the bit patterns of floats.
  m_auiShadingParameters[0] = 0x3F800000u;  // 1.0
  m_auiShadingParameters[1] = 0x3D23D70Au;  // 0.04
  m_auiShadingParameters[2] = 0x3CA3D70Au;  // 0.02
}

QyDefMaterialNode::~QyDefMaterialNode() = default;

QY_DEFINE_CLASS(QyDefMaterialNode, QyDefNode, "QMDN", 400, QyMaterialManager::Find())

void QyDefMaterialNode::ResetToDefaults() {
  // The cached shaders belong to the key that is about to be replaced. Without them the next draw
  // has to look its shader up again.
  ClearCachedShaders();
  m_uiShaderGeneration = 0;
  m_Key = QyShaderKey{};
  m_Key.m_auiWords[0] = QY_MATERIAL_DEFAULT_KEY_WORD0;
  m_AltKey = m_Key;
  m_uiLightMap = 0;
  m_uiAltLightMap = 0;
  m_uiState = QY_MATERIAL_DEFAULT_RENDER_STATE;
  m_fConstantAlpha = 1.0f;
  m_fSpecularPower = 64.0f;
  m_fGlossScale = 0.0f;
  m_ColourMul = QyVector4(1.0f, 1.0f, 1.0f, 1.0f);
  m_ColourAdd = QyVector4(0.0f, 0.0f, 0.0f, 0.0f);
  m_aStages.Clear();
  m_aPixelConstants.Clear();
}

void QyDefMaterialNode::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* menu) {
  QyDefNode::RegisterAttributes(attributes, menu);
  constexpr const char* kIcon = "Icons/QyMaterialNode.bmp";
  StaticClassDesc()->SetIcons(kIcon, kIcon);
  // The icons belong to the class and are set even when no list is given.
  if (!attributes) return;
  static constexpr const char* kFieldNames[QY_STATE_FIELD_COUNT] = {
      "Cull",    "PreLit",    "AlphaBlend", "AlphaTest",   "DepthWrite", "Depth",
      "Stencil", "AlphaFunc", "DepthFunc",  "StencilFunc", "BlendFunc",  "FillMode"};
  QyAttributeList::Desc whole;
  whole.m_pcName = "m_BasicState_m_uiState";
  whole.m_uiType = QyAttrType(QY_DATATYPE_U32, QY_ATTRKIND_VALUE, QY_ATTRFLAG_NOCOLLECT);
  whole.m_pValue = &m_uiState;
  attributes->Add(whole);
  // The same index selects the name, shift and mask, so kFieldNames must keep the order of the
  // state fields. Each entry is a masked view of the one state word, not a value of its own.
  for (std::uint32_t field = 0; field < QY_STATE_FIELD_COUNT; ++field) {
    QyAttributeList::Desc desc;
    desc.m_pcName = kFieldNames[field];
    desc.m_uiType = QyAttrType(QY_DATATYPE_U32_B, QY_ATTRKIND_VALUE);
    desc.m_pValue = &m_uiState;
    desc.m_iBitIndex = static_cast<std::int32_t>(QY_MATERIAL_STATE_BITS[field].m_uiShift);
    desc.m_uiMask = QY_MATERIAL_STATE_BITS[field].Mask();
    attributes->Add(desc);
  }
  QyAttributeList::Desc code;
  code.m_pcName = "ShaderCodeState";
  code.m_uiType = QyAttrType(QY_DATATYPE_U32, QY_ATTRKIND_VALUE, 0x20000);
  code.m_pValue = &m_Key.m_auiWords[0];
  attributes->Add(code);
  QyAttributeList::Desc effect;
  effect.m_pcName = "ShaderEffectCode";
  effect.m_uiType = QyAttrType(QY_DATATYPE_U32_B, QY_ATTRKIND_VALUE);
  effect.m_pValue = &m_Key.m_auiWords[0];
  effect.m_iBitIndex = 1;
  // Bits 1 to 11 are the generator index: key word 0x2006 appears here as 3.
  effect.m_uiMask = 0xFFEu;
  attributes->Add(effect);
  for (auto [name, colour] : {std::pair<const char*, QyVector4*>{"Colour Add", &m_ColourAdd},
                              std::pair<const char*, QyVector4*>{"Colour Mul", &m_ColourMul}}) {
    // The same four floats are listed three times under one name, as a colour, as a plain vector
    // and as an action. The alphas get entries of their own after the loop.
    attributes->AddValue(name, QY_DATATYPE_FRGBA, colour);
    attributes->AddValue(name, QY_DATATYPE_VECTOR4, colour);
    attributes->AddValue(name, QyAttrType(QY_DATATYPE_FRGBA, QY_ATTRKIND_ACTION), colour);
  }
  attributes->AddValue("ColourAddA", QY_DATATYPE_F32, &m_ColourAdd.w);
  attributes->AddValue("ColourMulA", QY_DATATYPE_F32, &m_ColourMul.w);
}

void QyDefMaterialNode::OnRelease() {
  // Clearing the stages drops their texture references before the base class releases its part.
  m_aStages.Clear();
  m_aPixelConstants.Clear();
  QyDefNode::OnRelease();
}

int QyDefMaterialNode::PostCreate() {
  // Chunk indices mean something only while their package is being built, so a material created at
  // another time keeps its stages as they are.
  if (QyDefFileNode* package = QyDefFileNode::GetBuildingPackage()) {
    ResolveStageTextures(package->GetHeaderCount(),
                         [package](std::uint32_t index) { return package->GetHeaderDefinition(index); });
  }
  return 1;
}

void QyDefMaterialNode::ResolveStageTextures(std::uint32_t headerCount,
                                             const std::function<QyDefNode*(std::uint32_t)>& definitionAt) {
  for (std::uint32_t i = 0; i < m_aStages.GetCount(); ++i) {
    QyMaterialTextureStage& stage = m_aStages[i];
    const std::int32_t index = stage.m_iChunkIndex;
    // Stages without a stored index are left alone, including any texture set on them directly.
    if (index == -1) continue;
    // The index is cleared before the lookup, so it is used once and a second call does not touch
    // the stage again.
    stage.m_iChunkIndex = -1;
    stage.m_pTexture.Release();
    // An index past the list, or a header that built no texture, leaves the
    // stage without a texture.
    QyDefNode* definition =
        index >= 0 && static_cast<std::uint32_t>(index) < headerCount ? definitionAt(index) : nullptr;
    // The kind from the stored flags stays whether or not a texture is found. A stage left empty
    // still counts in the shader key, and BindTextures gives it the white texture.
    if (dynamic_cast<QyDefTextureNode*>(definition)) stage.SetTexture(definition);
  }
}

// --- Setters -----------------------------------------------------------------------------

void QyDefMaterialNode::Cull(std::uint32_t value) {
  // The mask keeps the lookup inside the four entries. Field 1 is sent as 3 and field 2 as 2.
  Send(platform::GPU_RS_CULLMODE, kCullValues[value & 3u]);
}
void QyDefMaterialNode::AlphaBlend(std::uint32_t value) {
  Send(platform::GPU_RS_ALPHABLENDENABLE, value != 0 ? 1 : 0);
}
void QyDefMaterialNode::AlphaTest(std::uint32_t value) {
  Send(platform::GPU_RS_ALPHATESTENABLE, value != 0 ? 1 : 0);
}
void QyDefMaterialNode::DepthWrite(std::uint32_t value) {
  Send(platform::GPU_RS_ZWRITEENABLE, value != 0 ? 1 : 0);
}
void QyDefMaterialNode::Depth(std::uint32_t value) {
  Send(platform::GPU_RS_ZENABLE, value != 0 ? 1 : 0);
}
void QyDefMaterialNode::Stencil(std::uint32_t value) {
  Send(platform::GPU_RS_STENCILENABLE, value != 0 ? 1 : 0);
}
void QyDefMaterialNode::AlphaFunc(std::uint32_t value) {
  // The field counts the comparisons from 0 and the device from 1, so 1 (less) is sent as 2 and 7
  // (always) as 8. The depth and stencil comparisons follow the same rule.
  Send(platform::GPU_RS_ALPHAFUNC, (value & 7u) + 1);
}
void QyDefMaterialNode::DepthFunc(std::uint32_t value) {
  Send(platform::GPU_RS_ZFUNC, (value & 7u) + 1);
}
void QyDefMaterialNode::StencilFunc(std::uint32_t value) {
  Send(platform::GPU_RS_STENCILFUNC, (value & 7u) + 1);
}
void QyDefMaterialNode::FillMode(std::uint32_t value) {
  Send(platform::GPU_RS_FILLMODE, kFillValues[value & 3u]);
}

// Compares the three values one by one. Going from row 2 to row 3 changes only the destination
// factor, so a single state is sent.
void QyDefMaterialNode::BlendFunc(std::uint32_t value) {
  const QyBlendRow& row = QyBlendTableRow(value);
  if (row.m_uiSource != g_lastBlend.m_uiSource) Send(platform::GPU_RS_SRCBLEND, row.m_uiSource);
  if (row.m_uiDestination != g_lastBlend.m_uiDestination)
    Send(platform::GPU_RS_DESTBLEND, row.m_uiDestination);
  if (row.m_uiOperation != g_lastBlend.m_uiOperation) Send(platform::GPU_RS_BLENDOP, row.m_uiOperation);
  g_lastBlend = row;
}

void QyDefMaterialNode::SendStateWord(std::uint32_t word) {
  // The XOR leaves the differing bits. From 0x841C61 to 0x841C69 that is bit 3 alone, so a single
  // setter runs.
  const std::uint32_t changed = word ^ g_lastStateWord;
  if (changed == 0) return;
  using Setter = void (QyDefMaterialNode::*)(std::uint32_t);
  // Entries follow the order of the state fields. PreLit has no device state and therefore no
  // setter: it acts through the shader key and the ambient colour instead.
  static constexpr Setter kSetters[QY_STATE_FIELD_COUNT] = {
      &QyDefMaterialNode::Cull,       nullptr,
      &QyDefMaterialNode::AlphaBlend, &QyDefMaterialNode::AlphaTest,
      &QyDefMaterialNode::DepthWrite, &QyDefMaterialNode::Depth,
      &QyDefMaterialNode::Stencil,    &QyDefMaterialNode::AlphaFunc,
      &QyDefMaterialNode::DepthFunc,  &QyDefMaterialNode::StencilFunc,
      &QyDefMaterialNode::BlendFunc,  &QyDefMaterialNode::FillMode,
  };
  for (std::uint32_t field = 0; field < QY_STATE_FIELD_COUNT; ++field) {
    const QyMaterialStateBits& bits = QY_MATERIAL_STATE_BITS[field];
    if (kSetters[field] && (changed & bits.Mask()) != 0) (this->*kSetters[field])(bits.Read(word));
  }
  // Recorded after the setters so that the next call compares with what this one sent.
  g_lastStateWord = word;
}

// --- Drawing -----------------------------------------------------------------------------

void QyDefMaterialNode::CheckShaderGeneration() {
  const QyShaderManager* shaders = QyShaderManager::Find();
  if (shaders && m_uiShaderGeneration != shaders->GetGeneration()) ClearCachedShaders();
}

void QyDefMaterialNode::BindTextures(const QyDeferredSection* section) {
  QyTextureManagerBase* textures = QyTextureManagerBase::Find();
  if (!textures) return;
  QyNodeBase* fallback = textures->GetNullWhite();
  // A texture definition with a resource binds itself and can take the section into account. Other
  // nodes go through the texture manager.
  const auto bind = [textures, section](std::uint32_t stage, QyNodeBase* texture) {
    auto* definition = QyKindCast<QyDefTextureNode>(texture);
    if (definition && definition->GetResource()) {
      definition->Bind(section, stage);
    } else {
      textures->BindStage(stage, texture);
    }
  };
  // A material without stages still binds white to stage 0, so the sampler does not keep the
  // texture of the previous draw.
  if (m_aStages.IsEmpty()) {
    bind(0, fallback);
    return;
  }
  const bool untextured = section && (section->m_RenderParams.m_uiRenderFlags & QY_SECTION_UNTEXTURED) != 0;
  // Only the first eight stages have samplers.
  const std::uint32_t count = std::min(m_aStages.GetCount(), TEXTURE_STAGES);
  for (std::uint32_t i = 0; i < count; ++i) {
    QyNodeBase* texture = m_aStages[i].m_pTexture.Get();
    if (texture) {
      const QyResTexture* resource = StageTextureResource(texture);
      // This writes to the material's own state word, so the alpha bits stay set for later draws.
      // Both callers send their word before binding textures, so the bits first count at the next
      // send.
      if (section && resource && (resource->m_uiSamplerWord & 3u) != 0) {
        m_uiState |= QY_MATERIAL_STATE_BITS[QY_STATE_ALPHABLEND].Mask() |
                     QY_MATERIAL_STATE_BITS[QY_STATE_ALPHATEST].Mask();
      }
      // On an untextured section light maps and textures with the 0x4000 flag stay, and the others
      // are replaced by white.
      const bool keep = resource && (resource->m_uiFlags & (QY_TEXFLAG_LIGHT_MAP | kKeepOnUntextured)) != 0;
      if (untextured && !keep) texture = fallback;
    } else {
      texture = fallback;
    }
    bind(i, texture);
  }
}

void QyDefMaterialNode::SendColours(const QyVector4& multiplier, const QyVector4& addend) {
  SendVertex(33, multiplier);
  SendVertex(34, addend);
}

void QyDefMaterialNode::SendPixelConstants() {
  // Constants go out in list order, so of two entries for one register the later value remains.
  for (const QyMaterialPixelConstant& constant : m_aPixelConstants)
    SendPixel(constant.m_uiRegister, constant.m_Value.Get());
}

std::uint32_t QyDefMaterialNode::AddPixelConstant(std::uint32_t reg, const QyVector4& value) {
  QyMaterialPixelConstant constant;
  constant.m_Value = QyFrameVector4(value);
  constant.m_uiRegister = reg;
  return m_aPixelConstants.Add(constant);
}

void QyDefMaterialNode::Apply() {
  CheckShaderGeneration();
  SendStateWord(m_uiState);
  BindTextures(nullptr);
  // A generator index of 0 names no shader, so this path leaves the bound shader as it is.
  if (QyShaderManager* shaders = QyShaderManager::Find(); shaders && m_Key.GetGeneratorIndex() != 0) {
    // The cached shader is kept as long as its key equals the current one; a changed key leads to
    // a new lookup.
    if (!m_pShader || !(shaders->KeyOf(m_pShader) == m_Key)) {
      m_pShader = shaders->GetShader(nullptr, m_Key, this);
      m_uiShaderGeneration = shaders->GetGeneration();
    }
    shaders->Bind(m_pShader, this);
  }
  SendColours(m_ColourMul, m_ColourAdd);
  SendPixelConstants();
  if (QyMaterialManagerBase* manager = QyMaterialManagerBase::Find()) manager->CountMaterial();
}

void QyDefMaterialNode::ComposeSectionKey(const QyDeferredSection& section) {
  std::uint32_t& word0 = m_Key.m_auiWords[0];
  constexpr std::uint32_t kLightBits = 0x1FFE0000u;  // bits 17-28
  if (GetStateField(QY_STATE_PRELIT) != 0) {
    // Pre-lit materials take no lighting from the section, so the second-colour bit and all light
    // counts are cleared. Leaving them would split one shader into several keys.
    word0 &= ~(0x1000u | kLightBits);
    return;
  }
  const QyRenderStreamSet* streams = section.m_pStreamSet;
  const bool secondColour = streams && streams->m_aSets[QyRenderStreamSet::COLOUR].size() > 1;
  word0 = (word0 & ~0x1000u) | (secondColour ? 0x1000u : 0u);
  const std::uint32_t counts = section.m_RenderParams.m_uiLightCounts;
  std::uint32_t lights = 0;
  for (std::uint32_t kind = 0; kind < 4; ++kind) {
    // Four counts of four bits are packed into fields of three bits, so each is capped at 7.
    // Counts of 0x92 mean 2 and 9: they become 2 << 17 and 7 << 20, together 0x740000.
    lights |= std::min((counts >> (4 * kind)) & 0xFu, 7u) << (17 + 3 * kind);
  }
  word0 = (word0 & ~kLightBits) | lights;
}

std::uint32_t QyDefMaterialNode::StreamCountWord(const QyDeferredSection& section) {
  const QyRenderStreamSet* streams = section.m_pStreamSet;
  // Each count is kept within its nibble.
  const auto count = [streams](std::uint32_t kind) {
    return streams ? static_cast<std::uint32_t>(std::min<std::size_t>(streams->m_aSets[kind].size(), 15))
                   : 0u;
  };
  // The lowest nibble is always 1. One position, one normal and two texture coordinate streams
  // without colours or blending give 0x2011.
  std::uint32_t word = 1;
  word |= count(QyRenderStreamSet::NORMAL) << 4;
  word |= count(QyRenderStreamSet::COLOUR) << 8;
  word |= count(QyRenderStreamSet::TEXCOORD) << 12;
  // The morph count enters the key only when the number of position streams is not exactly one,
  // which includes a section without streams.
  if (count(QyRenderStreamSet::POSITION) != 1)
    word |= std::min<std::uint32_t>(section.m_usMorphCount, 15) << 16;
  word |= count(QyRenderStreamSet::BLEND_INDICES) << 20;
  word |= count(QyRenderStreamSet::BLEND_WEIGHTS) << 24;
  return word;
}

// Packs the stages into key words 1 and 2, with stage 0 in the lowest nibble. Flags 0x11 and 0x2A
// give kinds 0xA1 and modes 0x21. The light map result is 1 when at least one keyed stage has that
// kind.
void QyDefMaterialNode::FillStageWords(QyShaderKey& key, std::uint32_t& lightMap) const {
  std::uint32_t kinds = 0;
  std::uint32_t modes = 0;
  lightMap = 0;
  // One nibble per stage: only the first eight stages are keyed.
  const std::uint32_t count = std::min(m_aStages.GetCount(), TEXTURE_STAGES);
  for (std::uint32_t i = 0; i < count; ++i) {
    const QyMaterialTextureStage& stage = m_aStages[i];
    kinds |= stage.GetKind() << (4 * i);
    modes |= stage.GetCoordinateMode() << (4 * i);
    if (stage.GetKind() == QyMaterialTextureStage::KIND_LIGHT_MAP) lightMap = 1;
  }
  key.m_auiWords[1] = kinds;
  key.m_auiWords[2] = modes;
}

// Completes the key for a section, binds the main or the alternate shader and returns the ambient
// colour to send. ComposeSectionKey must have run before, because the alternate key starts as a
// copy of the main one. Only the key of the chosen path gets its stage and stream words filled in.
QyVector4 QyDefMaterialNode::SelectShader(const QyDeferredSection& section) {
  const QySectionRenderParams& params = section.m_RenderParams;
  const bool preLit = GetStateField(QY_STATE_PRELIT) != 0;
  m_AltKey = m_Key;
  // Skinning needs blend weights and a render node with its bone palette.
  const bool weights =
      section.m_pStreamSet && !section.m_pStreamSet->m_aSets[QyRenderStreamSet::BLEND_WEIGHTS].empty();
  const bool palette =
      section.m_pRenderNode && section.m_pMeshPart && !section.m_pMeshPart->m_aPalette.empty();
  const std::uint32_t bones = weights && palette ? 4u : 0u;
  // The top three bits hold the bone count, so 4 sets bit 31 alone. SetRenderStates reads these
  // bits later to decide whether the world matrices are needed.
  m_Key.m_auiWords[0] = (m_Key.m_auiWords[0] & 0x1FFFFFFFu) | (bones << 29);
  m_AltKey.m_auiWords[0] = (m_AltKey.m_auiWords[0] & 0x1FFFFFFFu) | (bones << 29);
  if (m_Key.GetGeneratorIndex() == 0) {
    // Index 0 names no generator, so the main key gets index 1, and it stays in the material after
    // this draw.
    m_Key.m_auiWords[0] |= 1u << 1;
    m_AltKey.m_auiWords[0] = (m_AltKey.m_auiWords[0] & 0x1FFFFFFFu) | (1u << 29);
  }

  const std::uint32_t nodeFlags = section.m_pRenderNode ? section.m_pRenderNode->GetBaseFlags() : 0;
  constexpr std::uint32_t kFlag25 = 1u << 25;
  constexpr std::uint32_t kFlag26 = 1u << 26;
  // This is the fifth nibble of the counts, above the four that ComposeSectionKey packs into the
  // key.
  const bool noLightRecords = ((params.m_uiLightCounts >> 16) & 0xFu) == 0;
  QyVector4 ambient = params.m_vAmbientColour;
  // The alternate light map value comes from an earlier selection, because FillStageWords runs
  // only further down. Black ambient turns white here, so it does not multiply the light map away.
  if (noLightRecords && (nodeFlags & kFlag25) != 0 && m_uiAltLightMap != 0 &&
      (ambient.x + ambient.y + ambient.z) / 3.0f == 0.0f) {
    ambient = QyVector4(1.0f, 1.0f, 1.0f, 1.0f);
  }
  // The alternate path needs a render node and the low two second flags clear. Beyond that, either
  // the node has neither flag and the material is not pre-lit, or the node has flag 25 and the
  // section has no light records.
  const bool alternate =
      (section.m_uiSecondFlags & 3u) == 0 && section.m_pRenderNode &&
      (((nodeFlags & (kFlag25 | kFlag26)) == 0 && !preLit) || ((nodeFlags & kFlag25) != 0 && noLightRecords));
  QyShaderManager* shaders = QyShaderManager::Find();
  if (alternate) {
    FillStageWords(m_AltKey, m_uiAltLightMap);
    m_AltKey.m_auiWords[3] = StreamCountWord(section);
    // Light maps are looked up as multiplying stages on this path.
    for (std::uint32_t i = 0; i < TEXTURE_STAGES; ++i) {
      if (((m_AltKey.m_auiWords[1] >> (4 * i)) & 0xFu) == QyMaterialTextureStage::KIND_LIGHT_MAP)
        m_AltKey.m_auiWords[1] = (m_AltKey.m_auiWords[1] & ~(0xFu << (4 * i))) | (2u << (4 * i));
    }
    if (shaders) {
      // The comparison comes after all four key words are final, so a change in streams, stages or
      // bones leads to a new lookup and an unchanged key reuses the shader.
      if (m_AltKey.GetGeneratorIndex() != 0 &&
          (!m_pAltShader || !(shaders->KeyOf(m_pAltShader) == m_AltKey))) {
        m_pAltShader = shaders->GetShader(&section, m_AltKey, this);
        m_uiShaderGeneration = shaders->GetGeneration();
      }
      shaders->Bind(m_pAltShader, this);
    }
  } else {
    FillStageWords(m_Key, m_uiLightMap);
    m_Key.m_auiWords[3] = StreamCountWord(section);
    if (shaders) {
      if (m_Key.GetGeneratorIndex() != 0 && (!m_pShader || !(shaders->KeyOf(m_pShader) == m_Key))) {
        m_pShader = shaders->GetShader(&section, m_Key, this);
        m_uiShaderGeneration = shaders->GetGeneration();
      }
      shaders->Bind(m_pShader, this);
    }
  }
  // Pre-lit colours already contain their lighting, so white leaves them unchanged.
  return preLit ? QyVector4(1.0f, 1.0f, 1.0f, 1.0f) : ambient;
}

void QyDefMaterialNode::SetTextureStage(QyNodeBase* texture, std::uint32_t stage) {
  // The first texture creates stage 0 whatever stage number was asked for. Once stages exist, a
  // number past the end is ignored.
  if (m_aStages.IsEmpty()) {
    QyMaterialTextureStage added;
    added.SetTexture(texture);
    m_aStages.Add(added);
    return;
  }
  if (stage < m_aStages.GetCount()) m_aStages[stage].SetTexture(texture);
}

// Prepares the device for one section. Returns 1 when the section is to be drawn and 0 when its
// alpha comes out as zero.
int QyDefMaterialNode::SetRenderStates(const QyDeferredSection& section) {
  CheckShaderGeneration();
  const QySectionRenderParams& params = section.m_RenderParams;

  // The section's flags change the word for this draw only.
  std::uint32_t word = m_uiState;
  if (const std::uint32_t flags = params.m_uiRenderFlags; flags != 0) {
    const QyMaterialStateBits& cull = QY_MATERIAL_STATE_BITS[QY_STATE_CULL];
    const QyMaterialStateBits& depthFunc = QY_MATERIAL_STATE_BITS[QY_STATE_DEPTHFUNC];
    // The flags are applied in order, so the later one wins: clockwise culling over none, and less
    // over always.
    if ((flags & QY_SECTION_CULL_NONE) != 0) word = cull.Write(word, 0);
    if ((flags & QY_SECTION_CULL_CLOCKWISE) != 0) word = cull.Write(word, 2);
    if ((flags & QY_SECTION_DEPTH_ALWAYS) != 0) word = depthFunc.Write(word, 7);
    if ((flags & QY_SECTION_DEPTH_LESS) != 0) word = depthFunc.Write(word, 1);
    if ((flags & QY_SECTION_WIREFRAME) != 0) word = QY_MATERIAL_STATE_BITS[QY_STATE_FILLMODE].Write(word, 1);
    if ((flags & QY_SECTION_NO_DEPTH_WRITE) != 0)
      word = QY_MATERIAL_STATE_BITS[QY_STATE_DEPTHWRITE].Write(word, 0);
  }
  // Blending follows the mesh part, the material and the section's colours;
  // alpha testing always goes with it.
  const bool blend = (section.m_pMeshPart && (section.m_pMeshPart->m_usKind & 0x4u) != 0) ||
                     GetStateField(QY_STATE_ALPHABLEND) != 0 || params.m_ColourMul.w != 1.0f ||
                     params.m_ColourAdd.w != 0.0f;
  // A section multiplier with alpha 0.5 is enough to switch both fields on, even for an opaque
  // material. When no condition holds, both are switched off.
  word = QY_MATERIAL_STATE_BITS[QY_STATE_ALPHABLEND].Write(word, blend ? 1 : 0);
  word = QY_MATERIAL_STATE_BITS[QY_STATE_ALPHATEST].Write(word, blend ? 1 : 0);
  SendStateWord(word);

  // Runs before SelectShader, which copies this key word into the alternate key and looks shaders
  // up by it.
  ComposeSectionKey(section);
  BindTextures(&section);

  // Multipliers combine by product and addends by sum, so two alphas of 0.5 give 0.25.
  const QyVector4 multiplier(m_ColourMul.x * params.m_ColourMul.x, m_ColourMul.y * params.m_ColourMul.y,
                             m_ColourMul.z * params.m_ColourMul.z, m_ColourMul.w * params.m_ColourMul.w);
  const QyVector4 addend(m_ColourAdd.x + params.m_ColourAdd.x, m_ColourAdd.y + params.m_ColourAdd.y,
                         m_ColourAdd.z + params.m_ColourAdd.z, m_ColourAdd.w + params.m_ColourAdd.w);
  // With multiplier and addend alpha cancelling to zero the section is skipped before a shader is
  // chosen. The state word and textures have been sent by then, and the material is not counted.
  if (multiplier.w + addend.w == 0.0f) return 0;
  SendColours(multiplier, addend);

  const QyVector4 ambient = SelectShader(section);

  // Per-section constants.
  const QyClockManager* clock = QyClockManager::Find();
  // Without a clock manager the time is sent as 0.
  SendVertex(51, QyVector4(clock ? clock->GetTotalTime() : 0.0f, 0.0f, 0.0f, 0.0f));
  SendVertex(26, ambient);
  SendPixel(2, ambient);
  SendPixel(0, QyVector4(m_fGlossScale, m_fSpecularPower, 1.0f, m_fConstantAlpha));
  // SelectShader has just set these bits, so this must come after it. Without bones the vertex
  // shader gets three matrices in registers 60 to 71; a render node that is not a QySgNode is
  // given a default matrix.
  if ((m_Key.m_auiWords[0] >> 29) == 0) {
    SendTransposed(60, section.m_WorldIT);
    const auto* node = QyKindCast<const QySgNode>(section.m_pRenderNode);
    SendTransposed(64, node ? node->GetWorldMatrix() : QyMatrix44());
    SendTransposed(68, section.GetViewInverse());
  }
  // Sent after registers 0 and 2 above, so a material constant for one of those replaces the
  // section's value.
  SendPixelConstants();
  if (QyMaterialManagerBase* manager = QyMaterialManagerBase::Find()) manager->CountMaterial();
  return 1;
}
