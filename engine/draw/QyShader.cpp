/*
 * Turns one shader key into a vertex declaration, a vertex shader and a pixel shader on the
 * device, and makes them current for drawing. Build fetches the generated text, creates the
 * declaration, then compiles both stages with a forced or preferred profile. When a stage does not
 * compile, the objects made so far are released and the handles of the debug material's shader are
 * borrowed instead. The ownership flags tell made handles from borrowed ones, so that releasing
 * leaves the borrowed ones alone.
 */
#include "engine/draw/QyShader.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/common/QyDebugLine.h"
#include "engine/core/QyNodePtr.h"
#include "engine/draw/QyDefMaterialNode.h"
#include "engine/draw/QyDeviceState.h"
#include "engine/draw/QyFindMaterialByNameSuffix.h"
#include "engine/draw/QyMaterialManagerBase.h"
#include "engine/draw/QyShaderGenerators.h"

namespace {

enum : std::uint32_t { kDeclaration, kVertex, kPixel };

// The labels `m_uiShaderModel` selects when the model in use matches it.
const char* ForcedProfile(platform::GpuShaderStage stage) {
  // The option takes effect on an exact match: option 2 while model 3.0 is in use gives null, and
  // Build then takes the device's preferred profile.
  const QyMaterialManagerBase* materials = QyMaterialManagerBase::Find();
  if (!materials) return nullptr;
  const std::uint32_t option = materials->m_uiShaderModel;
  const float inUse = materials->GetShaderModel();
  const bool vertex = stage == platform::GpuShaderStage::Vertex;
  if (option == 1 && inUse == 1.0f) return vertex ? "vs_1_1" : "ps_1_0";
  if (option == 2 && inUse == 2.0f) return vertex ? "vs_2_0" : "ps_2_0";
  if (option == 3 && inUse == 3.0f) return vertex ? "vs_3_0" : "ps_3_0";
  return nullptr;
}

}  // namespace

QyShader::~QyShader() {
  ReleaseOwned();
}

void QyShader::ReleaseOwned() {
  platform::GpuDevice* device = QyDeviceState::Get().GetDevice();
  if (device) {
    if (m_abOwned[kVertex]) device->ReleaseShader(m_hVertexShader);
    if (m_abOwned[kPixel]) device->ReleaseShader(m_hPixelShader);
    if (m_abOwned[kDeclaration]) device->ReleaseVertexDeclaration(m_hDeclaration);
  }
  // Borrowed handles keep their values here, since their flags are false. Without a device the
  // owned handles are merely zeroed.
  for (std::uint32_t i = 0; i < 3; ++i) {
    if (m_abOwned[i]) {
      (i == kVertex ? m_hVertexShader : i == kPixel ? m_hPixelShader : m_hDeclaration) = 0;
    }
    m_abOwned[i] = false;
  }
  m_uiBuilt = 0;
}

void QyShader::Bind(QyDefMaterialNode* /*material*/) {
  if (m_hPixelShader == 0) return;
  QyDeviceState& state = QyDeviceState::Get();
  state.SetDeclaration(m_hDeclaration);
  state.SetVertexShader(m_hVertexShader);
  state.SetPixelShader(m_hPixelShader);
}

const char* QyShader::GetSource() {
  return QyShaderGenerateSource(m_Key.GetGeneratorIndex(), m_Key.GetListBit(), m_uiId, *this);
}

std::uint32_t QyShader::DeclarationElements(const QyShaderKey& key,
                                            platform::GpuVertexElement (&elements)[16]) {
  const std::uint32_t w3 = key.m_auiWords[3];
  std::uint32_t placed = 0;
  auto add = [&](std::uint32_t nibble, std::uint8_t type, std::uint8_t usage, std::uint8_t firstIndex) {
    // Streams are numbered in the order of the calls below, not by nibble: word 3 of 0x1111 gives
    // position stream 0, colour 1, coordinates 2 and normal 3.
    const std::uint32_t count = (w3 >> (nibble * 4)) & 0xFu;
    // Seven nibbles could ask for up to 105 elements; those past 16 are dropped.
    for (std::uint32_t i = 0; i < count && placed < 16; ++i) {
      platform::GpuVertexElement& element = elements[placed];
      element = platform::GpuVertexElement{};
      element.stream = static_cast<std::uint16_t>(placed);
      element.type = type;
      element.usage = usage;
      element.usageIndex = static_cast<std::uint8_t>(firstIndex + i);
      ++placed;
    }
  };
  add(0, platform::GPU_DECLTYPE_FLOAT3, platform::GPU_DECLUSAGE_POSITION, 0);
  add(2, platform::GPU_DECLTYPE_COLOR, platform::GPU_DECLUSAGE_COLOR, 0);
  add(3, platform::GPU_DECLTYPE_FLOAT2, platform::GPU_DECLUSAGE_TEXCOORD, 0);
  add(1, platform::GPU_DECLTYPE_FLOAT3, platform::GPU_DECLUSAGE_NORMAL, 0);
  add(5, platform::GPU_DECLTYPE_COLOR, platform::GPU_DECLUSAGE_BLENDINDICES, 0);
  add(6, platform::GPU_DECLTYPE_FLOAT4, platform::GPU_DECLUSAGE_BLENDWEIGHT, 0);
  // Deformer positions follow the positions' usage indices.
  add(4, platform::GPU_DECLTYPE_FLOAT3, platform::GPU_DECLUSAGE_POSITION,
      static_cast<std::uint8_t>((w3 & 0xFu) != 0 ? (w3 & 0xFu) : 1));
  return placed;
}

int QyShader::CreateVertexDeclaration() {
  platform::GpuDevice* device = QyDeviceState::Get().GetDevice();
  if (!device) return 0;
  platform::GpuVertexElement elements[16];
  const std::uint32_t count = DeclarationElements(m_Key, elements);
  const platform::GpuHandle declaration = device->CreateVertexDeclaration(elements, count);
  if (declaration == 0) return 0;
  m_hDeclaration = declaration;
  m_abOwned[kDeclaration] = true;
  return 1;
}

void QyShader::TakeDebugShaders() {
  QyNodePtr found;
  QyFindMaterialByNameSuffix(found, "Qy_Material_Debug_NoTex3D");
  const auto* debug = dynamic_cast<QyDefMaterialNode*>(found.Get());
  const QyShader* shader = debug ? debug->GetCachedShader() : nullptr;
  // Release before copying: the flags still describe the old handles, and a later release would
  // free the debug shader's objects through them.
  ReleaseOwned();
  m_hDeclaration = shader ? shader->m_hDeclaration : 0;
  m_hVertexShader = shader ? shader->m_hVertexShader : 0;
  m_hPixelShader = shader ? shader->m_hPixelShader : 0;
}

int QyShader::Build(const QyDeferredSection* /*section*/, QyDefMaterialNode* /*material*/) {
  const char* text = GetSource();
  if (!text) return 1;
  // The text lives in the shared build buffer: keep a copy for both stages.
  const std::string source = text;
  platform::GpuDevice* device = QyDeviceState::Get().GetDevice();
  if (!device || CreateVertexDeclaration() == 0) return 0;
  int result = 1;
  // The handle and profile are references to the members, so results land there directly and the
  // handles set by TakeDebugShaders show up in stage.handle.
  struct Stage {
    platform::GpuShaderStage stage;
    const char* entry;
    platform::GpuHandle& handle;
    const char*& profile;
    std::uint32_t owned;
  };
  Stage stages[] = {
      {platform::GpuShaderStage::Vertex, "VS_main", m_hVertexShader, m_pVertexProfile, kVertex},
      {platform::GpuShaderStage::Pixel, "PS_main", m_hPixelShader, m_pPixelProfile, kPixel},
  };
  for (Stage& stage : stages) {
    // After a vertex failure a borrowed pixel shader is already in place, and the pixel stage is
    // not compiled over it.
    if (stage.handle != 0) continue;
    const char* preferred = device->PreferredShaderProfile(stage.stage);
    const char* forced = ForcedProfile(stage.stage);
    stage.profile = forced ? forced : preferred;
    std::string errors;
    platform::GpuHandle made =
        device->CreateShader(stage.stage, source.c_str(), stage.entry, stage.profile, errors);
    // A refused forced profile gets a second try with the preferred one; when both are the same, a
    // retry would just repeat the failure.
    if (made == 0 && std::strcmp(stage.profile, preferred) != 0) {
      stage.profile = preferred;
      made = device->CreateShader(stage.stage, source.c_str(), stage.entry, stage.profile, errors);
    }
    if (made != 0) {
      stage.handle = made;
      m_abOwned[stage.owned] = true;
      continue;
    }
    char line[64];
    std::snprintf(line, sizeof line, "Shader %u: %s failed to compile:\n", m_uiId, stage.entry);
    QyDebugLine(line);
    errors += "\n";
    QyDebugLine(errors.c_str());
    // This also drops the new declaration and a vertex shader compiled just before, so the three
    // handles come from the same shader.
    TakeDebugShaders();
    result = 0;
    // With no debug shader to borrow there is nothing left to do; otherwise the loop goes on, with
    // 0 kept as the result.
    if (stage.handle == 0) return 0;
  }
  return result;
}
