/*
 * Draws the engine's screen rectangles and copies on the GPU device. Each rectangle ends in
 * DrawQuad, which draws with whatever material, target and colour mask its caller has bound, so
 * callers first set up a material, call its Apply and only then draw. Fills and DrawWithMaterial
 * share the blit material and BlitTexture has the copy material; state left in them carries over
 * to the next call, which is why each operation writes the fields it depends on. GrabScreen and
 * ClearDepthStencil bypass the quads and talk to the device directly.
 */
#include "engine/render/QyBlitManager.h"

#include "engine/draw/QyCurrentDevice.h"
#include "engine/draw/QyDefMaterialNode.h"
#include "engine/draw/QyDefRenderTargetTextureNode.h"
#include "engine/draw/QyDeviceState.h"
#include "engine/draw/QyResTexture.h"
#include "engine/draw/QyTextureManagerBase.h"
#include "engine/render/QySgWindowNode.h"
#include "engine/render/QyWindowManager.h"

namespace {

// The virtual screen's side in units.
constexpr float kVirtualSide = 1000.0f;

// The blit vertex declaration: position, colour, texture coordinates.
constexpr platform::GpuVertexElement kBlitElements[] = {
    {0, 0, platform::GPU_DECLTYPE_FLOAT4, 0, platform::GPU_DECLUSAGE_POSITION, 0},
    {0, 16, platform::GPU_DECLTYPE_COLOR, 0, platform::GPU_DECLUSAGE_COLOR, 0},
    {0, 20, platform::GPU_DECLTYPE_FLOAT2, 0, platform::GPU_DECLUSAGE_TEXCOORD, 0},
};

// Null for a null node, for a node that is not a texture definition and for a definition without a
// QyResTexture, so callers need a single check.
QyResTexture* BlitTextureResource(QyNodeBase* texture) {
  auto* definition = dynamic_cast<QyDefTextureNode*>(texture);
  return definition ? dynamic_cast<QyResTexture*>(definition->GetResource()) : nullptr;
}

// Reads the state word, replaces one field and writes it back, so the other fields keep their
// values.
void SetField(QyDefMaterialNode& material, QyMaterialStateField field, std::uint32_t value) {
  material.SetRenderStateWord(QY_MATERIAL_STATE_BITS[field].Write(material.GetRenderStateWord(), value));
}

// Gives a material exactly one stage, holding `texture` (or none).
void SetOnlyStage(QyDefMaterialNode& material, QyNodeBase* texture) {
  // A stage is added only when there is none; later calls just swap the texture on stage 0.
  // Further stages would not be removed, so the materials must not be given any elsewhere.
  if (material.GetStageCount() == 0) {
    QyMaterialTextureStage stage;
    stage.Init();
    material.AddStage(stage);
  }
  material.GetStage(0).SetTexture(texture);
}

}  // namespace

QyBlitManager::QyBlitManager() = default;

QyBlitManager::~QyBlitManager() = default;

void QyBlitManager::SetBlitStates(QyDefMaterialNode& material) {
  std::uint32_t& word0 = material.GetKey().m_auiWords[0];
  // 0xFFE covers bits 1 to 11. Bit 0 and the bits above 11 are kept: 0xFFF becomes 0x001 | (4 <<
  // 1) = 0x009.
  word0 = (word0 & ~0xFFEu) | (SHADER_EFFECT_CODE << 1);
  SetField(material, QY_STATE_ALPHABLEND, 1);
  SetField(material, QY_STATE_ALPHATEST, 1);
  SetField(material, QY_STATE_DEPTHFUNC, DEPTH_FUNC_ALWAYS);
  SetField(material, QY_STATE_BLENDFUNC, ALPHA_BLEND_ROW);
}

int QyBlitManager::Init() {
  // Makes the two materials, so it has to run before the loop that configures them.
  QyBlitManagerBase::Init();
  for (QyDefMaterialNode* material : {GetBlitMaterial(), GetCopyMaterial()}) {
    if (!material) continue;
    SetOnlyStage(*material, nullptr);
    SetBlitStates(*material);
    // Blit colours are the renderer's modulate-twice colours: 0x80 in red,
    // green or blue leaves the texel as it is (the ping-pong passes copy at
    // 0x80808080), while alpha is taken as given (their blend back is at
    // 32/255).
    material->m_ColourMul = QyVector4(2.0f, 2.0f, 2.0f, 1.0f);
  }
  SetBlitDeclaration();
  return 1;
}

void QyBlitManager::Shutdown() {
  // The stored device is called only while it is still the current one; otherwise the handle is
  // forgotten without touching that pointer.
  if (m_hDeclaration && m_pDeclarationDevice && m_pDeclarationDevice == QyCurrentDevice())
    m_pDeclarationDevice->ReleaseVertexDeclaration(m_hDeclaration);
  m_hDeclaration = 0;
  m_pDeclarationDevice = nullptr;
  QyBlitManagerBase::Shutdown();
}

void QyBlitManager::SetBlitDeclaration() {
  platform::GpuDevice* device = QyCurrentDevice();
  if (!device) return;
  // A declaration belongs to the device it was made on.
  if (!m_hDeclaration || m_pDeclarationDevice != device) {
    // If this yields 0, the next call tries again, because a zero handle counts as no declaration.
    m_hDeclaration = device->CreateVertexDeclaration(kBlitElements, std::size(kBlitElements));
    m_pDeclarationDevice = device;
  }
  QyDeviceState::Get().SetDeclaration(m_hDeclaration);
}

void QyBlitManager::DrawQuad(std::uint32_t colour, float x0, float y0, float x1, float y1, float z, float u0,
                             float v0, float u1, float v1) {
  SetBlitDeclaration();
  platform::GpuDevice* device = QyCurrentDevice();
  // Tested after SetBlitDeclaration, which may just have made the handle or failed to.
  if (!device || !m_hDeclaration) return;
  // The 2D programs map the virtual screen through c4; a rectangle drawn
  // outside a window's frame (a target filled before the first frame, a
  // test) finds it set all the same.
  QySgWindowNode::SetViewportConstant();
  // Two triangles share the diagonal from (x0, y0) to (x1, y1) and run the same way round, so a
  // culling mode treats both alike.
  const QyBlitVertex vertices[6] = {
      {x0, y0, z, 1.0f, colour, u0, v0}, {x1, y0, z, 1.0f, colour, u1, v0}, {x1, y1, z, 1.0f, colour, u1, v1},
      {x1, y1, z, 1.0f, colour, u1, v1}, {x0, y1, z, 1.0f, colour, u0, v1}, {x0, y0, z, 1.0f, colour, u0, v0},
  };
  device->DrawPrimitiveFromMemory(platform::GpuPrimitiveType::TriangleList, 2, vertices,
                                  sizeof(QyBlitVertex));
  // The draw left stream 0 unbound.
  QyDeviceState::Get().ForgetStream(0);
}

void QyBlitManager::DrawScreenRect(std::uint32_t colour, const QyVector3& position, float width,
                                   float height) {
  // Position (100, 200) with size 300 x 50 gives corners (100, 200) and (400, 250).
  DrawQuad(colour, position.x, position.y, position.x + width, position.y + height, position.z, 0.0f, 0.0f,
           1.0f, 1.0f);
}

void QyBlitManager::FillTarget(std::uint32_t mask, std::uint32_t colour) {
  QyDefMaterialNode* material = GetBlitMaterial();
  if (!material) return;
  const QyTextureManagerBase* textures = QyTextureManagerBase::Find();
  // Stage and states are set again on every fill because DrawWithMaterial leaves its own source
  // and blend row in this material.
  SetOnlyStage(*material, textures ? textures->GetNullWhite() : nullptr);
  SetBlitStates(*material);
  // Clears bit 0 of the key word, which SetBlitStates preserves; it must happen before Apply to
  // count for this draw.
  material->GetKey().m_auiWords[0] &= ~1u;
  material->Apply();
  QyResTexture::SetColourWriteMask(mask);
  DrawScreenRect(colour, QyVector3(0.0f, 0.0f, 0.0f), kVirtualSide, kVirtualSide);
  // Leaves red, green and blue writable and alpha not (1 + 2 + 4), whatever mask was in force
  // before the call.
  QyResTexture::SetColourWriteMask(7);
}

int QyBlitManager::BlitToTarget(QyNodeBase* target, std::uint32_t mask, std::uint32_t colour) {
  auto* node = dynamic_cast<QyDefRenderTargetTextureNode*>(target);
  if (!node) return 0;
  // FillTarget draws into the bound target, so the node has to be bound around it.
  node->BeginRender();
  FillTarget(mask, colour);
  node->EndRender();
  return 1;
}

void QyBlitManager::DrawWithMaterial(QyNodeBase* source, QyNodeBase* target, std::uint32_t blendRow,
                                     std::uint32_t colour, const QyVector3& position, float width,
                                     float height, bool clear) {
  QyDefMaterialNode* material = GetBlitMaterial();
  if (!material) return;
  // A target of another node type counts as none: the rectangle then goes to the bound target and
  // `clear` has no effect.
  auto* node = dynamic_cast<QyDefRenderTargetTextureNode*>(target);
  if (node) {
    node->BeginRender();
    if (clear) node->Clear(platform::GPU_CLEAR_TARGET, 0xFF000000u);
  }
  SetOnlyStage(*material, source);
  SetField(*material, QY_STATE_ALPHABLEND, 1);
  SetField(*material, QY_STATE_ALPHATEST, 1);
  SetField(*material, QY_STATE_BLENDFUNC, blendRow);
  // SetBlitStates does not touch this field, so depth writing stays off for later fills with the
  // blit material.
  SetField(*material, QY_STATE_DEPTHWRITE, 0);
  material->Apply();
  DrawScreenRect(colour, position, width, height);
  if (node) node->EndRender();
}

int QyBlitManager::GrabScreen(QyNodeBase* target) {
  QyResTexture* destination = BlitTextureResource(target);
  if (!target) return 0;
  platform::GpuDevice* device = QyCurrentDevice();
  if (!device || !destination || !destination->GetDeviceTexture()) return 0;
  platform::GpuHandle source = 0;
  if (const QyWindowManager* windows = QyWindowManager::Find()) {
    if (const QyResTexture* own = BlitTextureResource(windows->GetOwnTarget()))
      source = own->GetDeviceTexture();
  }
  // The early returns all lie above this point, so a scene closed here is reopened below even when
  // the copy fails. The open flag is kept in step on both sides.
  device->EndScene();
  QySetSceneOpen(0);
  const bool copied = device->StretchCopy(source, destination->GetDeviceTexture()) == platform::GpuResult::Ok;
  QySetSceneOpen(1);
  device->BeginScene();
  return copied ? 1 : 0;
}

void QyBlitManager::BlitTexture(QyNodeBase* source, QyNodeBase* target, const QyBlitRect* sourceRect,
                                const QyBlitRect* targetRect, std::uint32_t colour) {
  auto* node = dynamic_cast<QyDefRenderTargetTextureNode*>(target);
  QyDefMaterialNode* material = GetCopyMaterial();
  if (!node || !material) return;
  float u0 = 0.0f;
  float v0 = 0.0f;
  float u1 = 1.0f;
  float v1 = 1.0f;
  if (sourceRect) {
    // Virtual units become texture coordinates: x 250 with width 500 gives u from 0.25 to 0.75.
    u0 = sourceRect->x / kVirtualSide;
    v0 = sourceRect->y / kVirtualSide;
    u1 = (sourceRect->x + sourceRect->width) / kVirtualSide;
    v1 = (sourceRect->y + sourceRect->height) / kVirtualSide;
  }
  // Remembered so that the copy material gets its blend row back at the end; the other fields and
  // the source texture stay as set here.
  const std::uint32_t previousRow = material->GetStateField(QY_STATE_BLENDFUNC);
  SetOnlyStage(*material, source);
  SetField(*material, QY_STATE_ALPHABLEND, 1);
  SetField(*material, QY_STATE_ALPHATEST, 1);
  SetField(*material, QY_STATE_BLENDFUNC, ALPHA_BLEND_ROW);
  // Comes before the size is read, because the window manager reports the size of the target bound
  // at that moment.
  node->BeginRender();
  // Half a pixel of the target as bound now, in virtual units.
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  if (const QyWindowManager* windows = QyWindowManager::Find()) {
    width = windows->GetRenderTargetWidth();
    height = windows->GetRenderTargetHeight();
  } else if (const QyResTexture* resource = BlitTextureResource(node)) {
    width = resource->m_usWidth;
    height = resource->m_usHeight;
  }
  // A target 500 pixels wide has 2 units to a pixel, so the shift is 1 and a full-width quad runs
  // from -1 to 999. An unknown width of 0 gives no shift instead of a division by zero.
  const float ox = width ? kVirtualSide / static_cast<float>(width) * 0.5f : 0.0f;
  const float oy = height ? kVirtualSide / static_cast<float>(height) * 0.5f : 0.0f;
  float x0 = -ox;
  float y0 = -oy;
  float x1 = kVirtualSide - ox;
  float y1 = kVirtualSide - oy;
  if (targetRect) {
    x0 = targetRect->x - ox;
    y0 = targetRect->y - oy;
    x1 = targetRect->x + targetRect->width - ox;
    y1 = targetRect->y + targetRect->height - oy;
  }
  material->Apply();
  DrawQuad(colour, x0, y0, x1, y1, 0.0f, u0, v0, u1, v1);
  node->EndRender();
  SetField(*material, QY_STATE_BLENDFUNC, previousRow);
}

void QyBlitManager::ClearDepthStencil() {
  QyResTexture::SetColourWriteMask(0);
  if (platform::GpuDevice* device = QyCurrentDevice())
    device->Clear(platform::GPU_CLEAR_ZBUFFER | platform::GPU_CLEAR_STENCIL, 0, 1.0f, 0);
  // Runs without a device too, so the mask ends at 7 in either case.
  QyResTexture::SetColourWriteMask(7);
}
