#include "engine/render/QyTextureManagerBase.h"

#include <vector>

#include "engine/common/QyFatal.h"
#include "engine/render/QyDefTextureNode.h"

QyTextureManagerBase* QyTextureManagerBase::ms_pInstance = nullptr;

QyTextureManagerBase::QyTextureManagerBase() {
  SetPriority(QY_TEXTURE_MANAGER_PRIORITY);
  QY_ASSERT(ms_pInstance == nullptr);
  ms_pInstance = this;
}

QyTextureManagerBase::~QyTextureManagerBase() {
  if (ms_pInstance == this) ms_pInstance = nullptr;
}

QyNodePtr QyTextureManagerBase::CreateTexture(std::uint32_t width, std::uint32_t height,
                                              std::uint32_t /*levels*/, std::uint32_t /*format*/,
                                              const std::uint32_t* pixels) {
  if (width == 0 || height == 0 || !pixels) return nullptr;
  auto* texture = new QyDefTextureNode;
  QyNodePtr handle(texture);
  texture->SetSize(width, height);
  texture->SetPixels(std::vector<std::uint32_t>(pixels, pixels + static_cast<std::size_t>(width) * height));
  AppendDefNode(texture);
  return handle;
}
