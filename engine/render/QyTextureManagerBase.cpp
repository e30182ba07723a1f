/*
 * Keeps the process-wide texture manager pointer and sampler words, and turns a caller's pixels
 * into texture definitions. The first object built claims the pointer, Init names it and lists its
 * classes, and CreateTexture copies the pixels into a new node that joins the definition list.
 */
#include "engine/render/QyTextureManagerBase.h"

#include <vector>

#include "engine/common/QyFatal.h"
#include "engine/core/QyClassDesc.h"
#include "engine/render/QyDefTextureNode.h"
#include "engine/render/QyResTexture.h"
#include "engine/render/QyResTextureHeader.h"

QyTextureManagerBase* QyTextureManagerBase::ms_pInstance = nullptr;
std::uint32_t QyTextureManagerBase::ms_auiSamplerStates[SAMPLER_STAGES] = {};

QyTextureManagerBase::QyTextureManagerBase() {
  SetPriority(QY_TEXTURE_MANAGER_PRIORITY);
  // The prototype of the texture manager class is made after the static
  // object; it is never the manager.
  if (!ms_pInstance) ms_pInstance = this;
}

QyTextureManagerBase::~QyTextureManagerBase() {
  // Only the object that claimed the pointer clears it, so destroying a later instance leaves Find
  // working.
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

void QyTextureManagerBase::ResetSamplerStates() {
  for (std::uint32_t& state : ms_auiSamplerStates) state = SAMPLER_STATE_DEFAULT;
}

QyNodePtr QyTextureManagerBase::CreateTexture(std::uint32_t width, std::uint32_t height,
                                              std::uint32_t /*levels*/, std::uint32_t /*format*/,
                                              const std::uint32_t* pixels) {
  if (width == 0 || height == 0 || !pixels) return nullptr;
  auto* texture = new QyDefTextureNode;
  QyNodePtr handle(texture);
  texture->SetSize(width, height);
  // Widened before multiplying: with a 64-bit size_t, 65536 x 65536 stays 4294967296 instead of
  // wrapping to 0.
  texture->SetPixels(std::vector<std::uint32_t>(pixels, pixels + static_cast<std::size_t>(width) * height));
  AppendDefNode(texture);
  return handle;
}
