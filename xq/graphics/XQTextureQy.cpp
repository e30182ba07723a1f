/*
 * Answers a texture's size from its engine resource, with a fixed size as the fallback, and lets
 * go of the resource and package at the end.
 */
#include "xq/graphics/XQTextureQy.h"

#include "engine/draw/QyResTextureBase.h"

namespace {

// The size a texture without an engine resource reports on each side.
constexpr std::int32_t kSideWithoutResource = 256;

// Null for an empty pointer and also for a node of another type, so both get the fallback size.
const QyResTextureBase* ResourceOf(const QyNodePtr& texture) {
  return dynamic_cast<const QyResTextureBase*>(texture.Get());
}

}  // namespace

XQTextureQy::XQTextureQy(QyNodeBase* textureResource) : m_texture(textureResource) {}

XQTextureQy::~XQTextureQy() {
  // Detached while the package is still referenced.
  m_texture.DetachAndRelease();
  m_package.Release();
}

std::int32_t XQTextureQy::GetWidth() const {
  const QyResTextureBase* resource = ResourceOf(m_texture);
  return resource ? resource->m_usWidth : kSideWithoutResource;
}

std::int32_t XQTextureQy::GetHeight() const {
  const QyResTextureBase* resource = ResourceOf(m_texture);
  return resource ? resource->m_usHeight : kSideWithoutResource;
}
