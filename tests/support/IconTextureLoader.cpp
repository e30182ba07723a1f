/*
 * Serves icon textures from memory, counting the live ones and logging each request.
 */
#include "tests/support/IconTextureLoader.h"

#include <memory>

#include "game/frontend/ZORCommonUIComponents.h"

IconTexture::IconTexture(std::int32_t width, std::int32_t height) : m_width(width), m_height(height) {
  ++Live();
}

IconTexture::~IconTexture() {
  --Live();
}

int& IconTexture::Live() {
  static int live = 0;
  return live;
}

// Logged before the check for missing files, so failed loads are listed too. `missing` is matched
// against the file name without its directory.
XQTexture* IconTextureLoader::LoadTexture(const char* file, const char* name) {
  const std::string text = file ? file : "";
  loads.push_back(GetTextureDirectory() + text + " " + (name ? name : ""));
  if (missing.count(text) != 0) return nullptr;
  auto* texture = new IconTexture(64, 64);
  texture->SetName(name);
  return texture;
}

IconLoadingPlatform::IconLoadingPlatform() {
  auto loader = std::make_unique<IconTextureLoader>();
  icons = loader.get();
  m_loader = std::move(loader);
}

// The reset makes Instance build the components again while the local platform, which ends with
// this function, supplies the loader.
void PreloadInterfaceIcons() {
  ZORCommonUIComponents::ResetForTest();
  IconLoadingPlatform platform;
  ZORCommonUIComponents::Instance();
}
