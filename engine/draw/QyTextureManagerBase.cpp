/*
 * Creates texture definitions, appends them to the manager's definition list and tracks what is
 * bound to the eight texture stages. A bind goes from BindStage through the definition's resource,
 * while BindDeviceTexture compares against a per-stage handle cache and calls the device only on a
 * change. The definitions bound to the stages are held by counted pointers next to that cache.
 * PostInit adds two fallback textures, and PreShutdown lets go of them and of the bindings before
 * the base class shuts down.
 */
#include "engine/draw/QyTextureManagerBase.h"

#include <span>
#include <vector>

#include "engine/common/QyFatal.h"
#include "engine/core/QyClassDesc.h"
#include "engine/draw/QyDefRenderTargetTextureNode.h"
#include "engine/draw/QyDefTextureNode.h"
#include "engine/draw/QyDeviceState.h"
#include "engine/draw/QyResTexture.h"
#include "engine/draw/QyResTextureHeader.h"

QyTextureManagerBase* QyTextureManagerBase::ms_pInstance = nullptr;

QyTextureManagerBase::QyTextureManagerBase() {
  SetPriority(QY_TEXTURE_MANAGER_PRIORITY);
  // The prototype of the texture manager class is made after the static
  // object; it is never the manager.
  if (!ms_pInstance) ms_pInstance = this;
}

QyTextureManagerBase::~QyTextureManagerBase() {
  // Only the registered object clears the pointer, so destroying a later-made prototype leaves
  // Find answering the real manager.
  if (ms_pInstance == this) ms_pInstance = nullptr;
}

QY_DEFINE_CLASS_BY_NAME(QyTextureManagerBase, QyManagerBase, 236, nullptr)

int QyTextureManagerBase::Init() {
  SetName("QyTextureManager");
  QyArray<QyClassDesc*>& classes = GetClasses();
  classes.Add(QyResTexture::StaticClassDesc());
  classes.Add(QyResTextureHeader::StaticClassDesc());
  classes.Add(QyDefTextureNode::StaticClassDesc());
  return 1;
}

std::uint32_t* QyTextureManagerBase::GetSamplerStates() {
  return QyDeviceState::Get().GetSamplerWords();
}

void QyTextureManagerBase::ResetSamplerStates() {
  QyDeviceState::Get().ResetSamplerWords();
}

QyNodePtr QyTextureManagerBase::CreateTexture(std::uint32_t width, std::uint32_t height,
                                              std::uint32_t /*levels*/, std::uint32_t /*format*/,
                                              const std::uint32_t* pixels) {
  if (width == 0 || height == 0 || !pixels) return nullptr;
  auto* texture = new QyDefTextureNode;
  QyNodePtr handle(texture);
  texture->SetSize(width, height);
  // Copies width times height texels, so the caller may free its buffer afterwards. The cast
  // widens the product before multiplying: with a 64-bit size_t, 65536 x 65536 does not wrap to 0
  // as it would in 32 bits.
  texture->SetPixels(std::vector<std::uint32_t>(pixels, pixels + static_cast<std::size_t>(width) * height));
  AppendDefNode(texture);
  return handle;
}

QyNodePtr QyTextureManagerBase::CreateTexture(std::uint32_t width, std::uint32_t height, std::uint32_t flags,
                                              std::uint32_t levels, const std::uint8_t* pixels,
                                              std::size_t bytes) {
  // The resource stores these three values in 16 bits; without this check a width of 65536 would
  // be cut to 0.
  if (width > 0xFFFF || height > 0xFFFF || levels > 0xFFFF) return nullptr;
  auto* resource = new QyResTexture;
  QyNodePtr resourceHandle(resource);
  resource->m_usWidth = static_cast<std::uint16_t>(width);
  resource->m_usHeight = static_cast<std::uint16_t>(height);
  resource->m_uiFlags = flags;
  resource->m_usMipLevels = static_cast<std::uint16_t>(levels);
  if (pixels && bytes != 0) resource->SetPixelData(std::span<const std::uint8_t>(pixels, bytes));
  // The device texture is made before any definition exists, so a failure leaves the definition
  // list untouched and the local handle drops the resource.
  if (resource->PostCreate() == 0) return nullptr;
  QyDefTextureNode* definition =
      (flags & QY_TEXFLAG_RENDER_TARGET) != 0 ? new QyDefRenderTargetTextureNode : new QyDefTextureNode;
  QyNodePtr handle(definition);
  definition->SetResource(resource);
  definition->SetSize(width, height);
  if ((flags & QY_TEXFLAG_RENDER_TARGET) != 0) definition->SetResourceFlags(QY_TEXTURE_RENDER_TARGET);
  AppendDefNode(definition);
  return handle;
}

int QyTextureManagerBase::PostInit() {
  const int result = QyManagerBase::PostInit();
  // Each texel is one packed word with alpha in the top byte, so both textures are opaque. 16 x 16
  // gives 256 texels, passed on as 1024 bytes.
  std::vector<std::uint32_t> white(16 * 16, 0xFFFFFFFFu);
  std::vector<std::uint32_t> black(16 * 16, 0xFF000000u);
  m_pNullWhite =
      CreateTexture(16, 16, 1, 1, reinterpret_cast<const std::uint8_t*>(white.data()), white.size() * 4);
  if (m_pNullWhite) m_pNullWhite->SetName("QyT_NULL_WHITE");
  m_pNullBlack =
      CreateTexture(16, 16, 1, 1, reinterpret_cast<const std::uint8_t*>(black.data()), black.size() * 4);
  if (m_pNullBlack) m_pNullBlack->SetName("QyT_NULL_BLACK");
  return result;
}

void QyTextureManagerBase::PreShutdown() {
  // Bindings go first, so no stage still refers to a null texture when its handle is released.
  UnbindAll();
  m_pNullWhite.Release();
  m_pNullBlack.Release();
  QyManagerBase::PreShutdown();
}

void QyTextureManagerBase::BindStage(std::uint32_t stage, QyNodeBase* definition) {
  if (stage >= SAMPLER_STAGES) return;
  // The definition is recorded even if it turns out to carry no texture resource; the stage is
  // then set to device texture 0 while GetBoundDefinition still answers that definition.
  if (m_aBoundDefinitions[stage].Get() != definition) m_aBoundDefinitions[stage].Reset(definition);
  auto* texture = dynamic_cast<QyDefTextureNode*>(definition);
  auto* resource = texture ? dynamic_cast<QyResTexture*>(texture->GetResource()) : nullptr;
  if (resource) {
    resource->Bind(stage);
  } else {
    BindDeviceTexture(stage, 0);
  }
}

void QyTextureManagerBase::BindDeviceTexture(std::uint32_t stage, platform::GpuHandle texture) {
  // A repeated handle returns here, so the bind count grows only on real changes. The cache and
  // the count are updated even while there is no device.
  if (stage >= SAMPLER_STAGES || m_ahBound[stage] == texture) return;
  m_ahBound[stage] = texture;
  ++m_uiBinds;
  if (platform::GpuDevice* device = QyDeviceState::Get().GetDevice()) device->SetTexture(stage, texture);
}

void QyTextureManagerBase::UnbindAll() {
  // Calls the device directly instead of going through BindDeviceTexture, which would skip stages
  // whose cached handle is already 0. These calls are not added to the bind count.
  QyResTexture::ForgetStageCaches();
  platform::GpuDevice* device = QyDeviceState::Get().GetDevice();
  for (std::uint32_t stage = 0; stage < SAMPLER_STAGES; ++stage) {
    if (device) device->SetTexture(stage, 0);
    m_ahBound[stage] = 0;
    m_aBoundDefinitions[stage].Release();
  }
}

void QyTextureManagerBase::CountTexture(bool compressed, std::uint32_t bytes) {
  ++m_uiTextureCount;
  if (compressed) ++m_uiDxtCount;
  m_uiTextureBytes += bytes;
}
