/*
 * Keeps one shared set of icon textures and the factors that scale screen pixels to a 1000 x 1000
 * reference. The first request for the instance loads the icons into a static object; destroying
 * them only empties that object and marks it released, and the next request fills it again.
 * References to the instance therefore stay valid across a release, but texture pointers taken
 * before it do not. The scale is independent of the icons and is worked out again only when the
 * back buffer's size changes.
 */
#include "game/frontend/ZORCommonUIComponents.h"

#include <cstdio>

#include "engine/render/QyWindowManager.h"
#include "xq/graphics/XQTexture.h"
#include "xq/objectmanager/XQLoaderQy.h"
#include "xq/platform/XQPlatform.h"
#include "xq/util/XQFatalError.h"

namespace {

// The icon files, by texture id: 27 fixed names of up to 63 characters.
const char kTextureNames[ZOR_UI_TEXTURE_NUM_TEXTURES][64] = {
    "blank",      "examine",          "use",
    "blank",      "combine",          "look_through",
    "grab_climb", "hang_drop",        "jump",
    "blank",      "climb_ladder",     "open_door",
    "pick_up",    "sidestep_off",     "sidestep_trigger",
    "talk",       "mount_railing",    "dismount_railing",
    "grab",       "rotate_clockwise", "rotate_anti_clockwise",
    "pop_in",     "search",           "put_down",
    "give",       "shimmy",           "btn_background",
};

}  // namespace

// Null until the first successful creation. A release leaves it set, so m_released must be read as
// well to know whether the icons are there.
ZORCommonUIComponents* ZORCommonUIComponents::pInstance_ = nullptr;

ZORCommonUIComponents::~ZORCommonUIComponents() {
  DeleteTextures();
}

const char* ZORCommonUIComponents::GetIconFolder() {
  static char folder[64] = {};
  // The path is built once in a static buffer, so the returned pointer stays valid; its 33
  // characters and the terminator fit into 64.
  if (folder[0] == '\0')
    std::snprintf(folder, sizeof folder, "%s/%s/%s/%s/", "data", "global", "ui", "interaction_icons");
  return folder;
}

const char* ZORCommonUIComponents::GetTextureFileName(std::uint32_t id) {
  return id < ZOR_UI_TEXTURE_NUM_TEXTURES ? kTextureNames[id] : nullptr;
}

ZORCommonUIComponents& ZORCommonUIComponents::Instance() {
  if (!pInstance_) {
    Create();
  } else if (pInstance_->m_released != 0) {
    // Destroyed with the logic that used it: a later logic gets the icons
    // again rather than none.
    pInstance_->Load();
  }
  XQ_ASSERT(pInstance_);
  return *pInstance_;
}

void ZORCommonUIComponents::Create() {
  if (pInstance_) {
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "!pInstance_");
    return;
  }
  ZORCommonUIComponents& components = Object();
  // Loading comes before the pointer is set: if a fatal report throws, no half-loaded instance
  // becomes current.
  components.Load();
  pInstance_ = &components;
}

void ZORCommonUIComponents::Load() {
  XQPlatform* platform = XQPlatform::GetPlatform();
  XQLoaderQy* loader = platform ? platform->GetLoader() : nullptr;
  // The folder must be set before the loop, as the loads pass bare file names.
  if (loader) loader->SetTextureDirectory(GetIconFolder());
  for (std::uint32_t i = 0; i < ZOR_UI_TEXTURE_NUM_TEXTURES; ++i) {
    // A filled slot is reported and kept, since overwriting it would leak its texture.
    if (m_textures[i]) {
      XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "!m_textures[ i ]");
      continue;
    }
    m_textures[i] = loader ? loader->LoadTexture(kTextureNames[i], kTextureNames[i]) : nullptr;
    if (!m_textures[i]) XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "m_textures[ i ]");
  }
  m_released = 0;
}

void ZORCommonUIComponents::DeleteTextures() {
  // The loop takes references so that null is written into the slots themselves; a second pass
  // then deletes nothing twice.
  for (XQTexture*& texture : m_textures) {
    delete texture;
    texture = nullptr;
  }
}

void ZORCommonUIComponents::Destroy() {
  if (!pInstance_) return;
  for (XQTexture*& texture : pInstance_->m_textures) {
    // An empty slot is reported, but if the report returns, the loop goes on to release the
    // others; deleting null does nothing.
    if (!texture) XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "m_textures[ i ]");
    delete texture;
    texture = nullptr;
  }
  pInstance_->m_released = 1;
}

ZORCommonUIComponents& ZORCommonUIComponents::Object() {
  static ZORCommonUIComponents components;
  return components;
}

void ZORCommonUIComponents::ResetForTest() {
  ZORCommonUIComponents& components = Object();
  components.DeleteTextures();
  components.m_released = 1;
  // The size is cleared together with the factors: if the old size stayed, an update at that same
  // size would return early and leave the factors at 0.
  components.m_width = 0;
  components.m_height = 0;
  components.m_horizontalFactor = 0.0f;
  components.m_verticalFactor = 0.0f;
  pInstance_ = nullptr;
}

XQTexture* ZORCommonUIComponents::GetTexture(std::uint32_t id) const {
  if (id >= ZOR_UI_TEXTURE_NUM_TEXTURES) {
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "id < ZOR_UI_TEXTURE_NUM_TEXTURES");
    return nullptr;
  }
  return m_textures[id];
}

void ZORCommonUIComponents::Update() {
  const QyWindowManager* windows = QyWindowManager::Find();
  // Without a window manager the last factors stay in use.
  if (!windows) return;
  const std::uint32_t width = windows->GetBackBufferWidth();
  const std::uint32_t height = windows->GetBackBufferHeight();
  if (width == m_width && height == m_height) return;
  m_width = width;
  m_height = height;
  // A size of 0 (no window yet) gives no factor rather than a division by 0.
  m_horizontalFactor = width ? 1000.0f / static_cast<float>(width) : 0.0f;
  m_verticalFactor = height ? 1000.0f / static_cast<float>(height) : 0.0f;
}
