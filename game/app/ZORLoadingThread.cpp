/*
 * Lays out a black veil, the loading word and a title picture as quads, then animates and draws
 * the first two. One layout feeds two paths: the main thread submits it through the debug manager,
 * while the drawing thread copies it into a device vertex buffer and presents by itself. Both
 * paths share the fade, the phase and the count of characters shown, which have no lock; they take
 * turns instead, with `m_bRunning` keeping `Render` and activation out until `Stop` has joined the
 * thread. From hidden, `SetActive(true)` must come before `Start`, which does nothing in that
 * state.
 */
#include "game/app/ZORLoadingThread.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <system_error>

#include "engine/core/QyApp.h"
#include "engine/draw/QyDefMaterialNode.h"
#include "engine/draw/QyDefTextureNode.h"
#include "engine/draw/QyMaterialManagerBase.h"
#include "engine/draw/QyResTexture.h"
#include "engine/render/QyDebugManager.h"
#include "engine/render/QyWindowManager.h"
#include "game/app/ZORApplication.h"
#include "game/app/ZORLocalStringManager.h"
#include "gui/Control.h"
#include "gui/GString.h"
#include "gui/GlyphList.h"
#include "gui/Gui.h"
#include "gui/GuiFont.h"
#include "gui/SingleTexture.h"
#include "platform/Platform.h"
#include "xq/graphics/XQTextureQy.h"

namespace {

// The fade moves this much a second.
constexpr float kFadeSpeed = 2.0f;
// Seconds a character takes to appear.
constexpr float kCharacterStep = 0.5f;
// The veil's alpha when fully shown.
constexpr float kVeilAlpha = 128.0f;
// The text's distance from the GUI's lower right corner, in GUI units.
constexpr float kTextMargin = 20.0f;
// How far the veil reaches beyond each edge of the screen, in pixels.
constexpr float kVeilOverhang = 100.0f;
// Black and grey, both at alpha 128.
constexpr std::uint32_t kVeilColour = 0x80000000u;
// The alpha byte is only a starting value: `WriteFrameAlphas` replaces it in the veil and the text
// before they are drawn and leaves the colour bytes alone.
constexpr std::uint32_t kGreyColour = 0x80808080u;
// The GUI's size when its root gives none: that of a new coordinate system.
constexpr float kDefaultGuiWidth = 1024.0f;
constexpr float kDefaultGuiHeight = 768.0f;
// Glyph quads that fit 16-bit indices beside the veil and the title.
constexpr std::uint32_t kMaxGlyphs = (0xFFFFu - 8u) / 4u;
// Linear texture filtering (the device numbering).
constexpr std::uint32_t kLinearFilter = 2;
// Texture addressing of the layout's textures: clamped at the edges.
constexpr std::uint32_t kClampAddress = 2;

// The control whose image is the title picture.
const char* const kTitleControlName = "fe_title_text";

platform::GpuDevice* Device() {
  platform::Platform* current = platform::CurrentPlatformOrNull();
  return current ? &current->gpu() : nullptr;
}

// The engine texture definition behind a framework texture, or null.
QyDefTextureNode* TextureNode(XQTexture* texture) {
  // A null `texture` needs no test of its own, since a `dynamic_cast` of null gives null. The
  // veil, which has no texture, relies on this.
  const auto* engineTexture = dynamic_cast<const XQTextureQy*>(texture);
  return engineTexture ? dynamic_cast<QyDefTextureNode*>(engineTexture->GetTextureResource()) : nullptr;
}

// The device texture of the current frame of a framework texture, or 0.
platform::GpuHandle DeviceTexture(XQTexture* texture) {
  QyDefTextureNode* node = TextureNode(texture);
  const auto* resource = node ? dynamic_cast<const QyResTexture*>(node->GetResource()) : nullptr;
  // The zero count must be ruled out here, because the clamp below subtracts 1 from it and an
  // unsigned 0 would wrap.
  if (!resource || resource->GetDeviceTextureCount() == 0) return 0;
  const QyTextureDeviceRecord* record = resource->GetDeviceRecord();
  const auto frame =
      record && record->m_fCurrentFrame > 0.0f ? static_cast<std::uint32_t>(record->m_fCurrentFrame) : 0u;
  // The fractional frame is cut to a whole one and held to the last texture: with 4 textures,
  // frame 2.7 gives index 2 and frame 6.0 gives index 3. A missing record or a frame of 0 or less
  // gives index 0.
  return resource->GetDeviceTexture(std::min(frame, resource->GetDeviceTextureCount() - 1));
}

}  // namespace

ZORLoadingThread::~ZORLoadingThread() {
  // The thread draws with the buffers released next, so it has to be joined first.
  Stop();
  ReleaseDeviceObjects();
}

void ZORLoadingThread::ScreenSize(std::uint32_t& width, std::uint32_t& height) {
  const QyWindowManager* windows = QyWindowManager::Find();
  width = windows ? windows->GetBackBufferWidth() : 0;
  height = windows ? windows->GetBackBufferHeight() : 0;
}

void ZORLoadingThread::BuildText(Gui::Gui* gui, Gui::GlyphList& glyphs) const {
  if (!gui) return;
  const Gui::GuiFont* font = m_pFrontEndFont;
  float sizeValue = m_frontEndFontSize;
  // The font and its size value are taken from the same source as a pair, so a fallback font is
  // not drawn at the front end's size.
  if (!font) {
    if (const Gui::Layer* screen = gui->GetCurrentScreen()) {
      font = screen->GetFont();
      sizeValue = screen->GetFontSize();
    }
  }
  // Leaving here keeps `glyphs` empty. The layout then has 0 glyphs and still holds the veil.
  if (!font) return;
  Gui::GString<char16_t> text;
  if (ZORLocalStringManager* strings = ZORLocalStringManager::Find()) strings->Translate("S_LOADING", text);
  Gui::TextParameters parameters;
  // A size value of 48, for example, lays the word out at size 12.
  parameters.size = sizeValue / 4.0f;
  // The cut to `kMaxGlyphs`, 16381 characters, keeps the indices within 16 bits: at one glyph a
  // character that makes 4 * 16381 + 8 = 65532 vertices, the last of them number 65531.
  glyphs.Build(parameters, *font, false,
               std::u16string_view(text.c_str(), std::min<std::size_t>(text.Length(), kMaxGlyphs)));
}

void ZORLoadingThread::RebuildLayout() {
  // `CreateDeviceObjects` overwrites the handles at the end of this method, so the old objects
  // must be let go while their handles are still known.
  ReleaseDeviceObjects();
  // The size is stored in the members that `RebuildLayoutIfResized` later compares with the
  // current screen.
  ScreenSize(m_layoutWidth, m_layoutHeight);
  Gui::Gui* gui = m_pGui;
  if (!gui) {
    if (const ZORApplication* application = ZORApplication::Find()) gui = application->GetGui();
  }
  Gui::GlyphList glyphs;
  BuildText(gui, glyphs);
  // A reference size of 0 falls back to the default, which also keeps the divisions by `guiWidth`
  // and `guiHeight` below away from zero.
  const float guiWidth =
      gui && gui->GetReferenceWidth() > 0 ? static_cast<float>(gui->GetReferenceWidth()) : kDefaultGuiWidth;
  const float guiHeight = gui && gui->GetReferenceHeight() > 0 ? static_cast<float>(gui->GetReferenceHeight())
                                                               : kDefaultGuiHeight;
  const auto screenWidth = static_cast<float>(m_layoutWidth);
  const auto screenHeight = static_cast<float>(m_layoutHeight);
  // The engine's 2D drawing spans the window manager's virtual screen.
  float targetWidth = screenWidth;
  float targetHeight = screenHeight;
  if (const QyWindowManager* windows = QyWindowManager::Find()) {
    if (windows->GetVirtualScreenWidth() > 0.0f) targetWidth = windows->GetVirtualScreenWidth();
    if (windows->GetVirtualScreenHeight() > 0.0f) targetHeight = windows->GetVirtualScreenHeight();
  }
  // Quads in screen pixels (the veil) and in GUI units (text and title).
  const Scales pixels{1.0f, 1.0f, screenWidth > 0.0f ? targetWidth / screenWidth : 0.0f,
                      screenHeight > 0.0f ? targetHeight / screenHeight : 0.0f};
  // One GUI quad is scaled twice, to device pixels for the thread and to the virtual screen for
  // the main thread. On a 1920 x 1080 screen with a 1024 x 768 GUI, a unit is 1.875 pixels wide
  // and 1.40625 pixels high, so the picture stretches with the screen's shape.
  const Scales guiUnits{screenWidth / guiWidth, screenHeight / guiHeight, targetWidth / guiWidth,
                        targetHeight / guiHeight};

  const std::uint32_t glyphCount = glyphs.GetGlyphCount();
  // Four vertices and six indices a quad, with 8 and 12 more for the veil and the title. A word of
  // 7 glyphs takes 36 vertices and 54 indices.
  const std::uint32_t vertexCount = 4 * glyphCount + 8;
  const std::uint32_t indexCount = 6 * glyphCount + 12;
  // The arrays must be empty before the first `EmitQuad`, which numbers its vertices from the
  // current size of `m_positions`.
  m_positions.clear();
  m_colours.clear();
  m_texCoords.clear();
  m_indices.clear();
  m_deviceVertices.clear();
  m_positions.reserve(vertexCount);
  m_colours.reserve(vertexCount);
  m_texCoords.reserve(2 * std::size_t{vertexCount});
  m_indices.reserve(indexCount);
  m_deviceVertices.reserve(vertexCount);
  // `EmitQuad` adds to a group's counts, so counts left from an earlier layout would make the
  // draws run past their quads. The reset also gives the veil its first vertex and first index of
  // 0.
  for (QuadGroup& group : m_groups) group = QuadGroup();

  constexpr float kWhole[4] = {0.0f, 0.0f, 1.0f, 1.0f};
  EmitQuad(m_groups[GROUP_VEIL], -kVeilOverhang, -kVeilOverhang, screenWidth + 2.0f * kVeilOverhang,
           screenHeight + 2.0f * kVeilOverhang, kVeilColour, kWhole, pixels);

  QuadGroup& text = m_groups[GROUP_TEXT];
  // The text follows the veil's single quad, so it starts at vertex 4 and index 6.
  text.firstVertex = GetVertexCount();
  text.firstIndex = GetIndexCount();
  // The word is right-aligned by its measured width: in a GUI 1024 wide, a word 100 wide with no
  // scaled margin starts at 1024 - 100 - 20 = 904.
  const float left = guiWidth - glyphs.GetWidth() - kTextMargin - glyphs.GetScaledMarginX();
  const float top = guiHeight - glyphs.GetHeight() - kTextMargin - glyphs.GetScaledMarginY();
  for (std::uint32_t i = 0; i < glyphCount; ++i) {
    const Gui::GuiCharacter& glyph = glyphs.GetGlyph(i);
    const float uv[4] = {glyph.leftU, glyph.topV, glyph.rightU, glyph.bottomV};
    EmitQuad(text, left + glyph.offsetX, top, glyph.width, glyph.height, kGreyColour, uv, guiUnits);
    // A group is drawn with one texture, so the first glyph that has one supplies it for the whole
    // word.
    if (!text.texture) text.texture = glyph.GetTexture();
  }

  QuadGroup& title = m_groups[GROUP_TITLE];
  title.firstVertex = GetVertexCount();
  title.firstIndex = GetIndexCount();
  const Gui::Control* control = gui ? gui->FindControl(kTitleControlName) : nullptr;
  // Without a GUI, the control or its image, the title group keeps zero counts and no texture.
  if (const Gui::SingleTexture* image = control ? control->GetImage() : nullptr) {
    const auto width = static_cast<float>(image->GetRect().width);
    const auto height = static_cast<float>(image->GetRect().height);
    const float uv[4] = {image->GetLeftU(), image->GetTopV(), image->GetRightU(), image->GetBottomV()};
    EmitQuad(title, (guiWidth - width) / 2.0f, (guiHeight - height) / 2.0f, width, height, kGreyColour, uv,
             guiUnits);
    title.texture = image->GetTexture();
  }

  // The title's quad keeps its place when there is no title.
  m_positions.resize(vertexCount);
  m_colours.resize(vertexCount);
  m_texCoords.resize(2 * std::size_t{vertexCount});
  m_indices.resize(indexCount);
  m_deviceVertices.resize(vertexCount);

  m_characterCount = glyphCount;
  // A new translation can be shorter than the old one. A count beyond the new length would match
  // no case of the animation properly, so the word starts again from no characters.
  if (m_charactersShown > m_characterCount) m_charactersShown = 0;
  CreateDeviceObjects();
  m_bHasLayout = true;
  ++m_layoutCount;
}

void ZORLoadingThread::EmitQuad(QuadGroup& group, float left, float top, float width, float height,
                                std::uint32_t colour, const float (&uv)[4], const Scales& scales) {
  // Taken before the corners are appended, because the vertex count grows inside the loop.
  const auto first = static_cast<std::uint16_t>(GetVertexCount());
  // Bottom-left, top-left, bottom-right, top-right.
  const float corners[4][4] = {{left, top + height, uv[0], uv[3]},
                               {left, top, uv[0], uv[1]},
                               {left + width, top + height, uv[2], uv[3]},
                               {left + width, top, uv[2], uv[1]}};
  for (const auto& corner : corners) {
    m_positions.emplace_back(corner[0] * scales.mainX, corner[1] * scales.mainY, 0.0f);
    m_colours.push_back(colour);
    m_texCoords.push_back(corner[2]);
    m_texCoords.push_back(corner[3]);
    DeviceVertex vertex;
    vertex.x = corner[0] * scales.deviceX;
    vertex.y = corner[1] * scales.deviceY;
    vertex.colour = colour;
    vertex.u = corner[2];
    vertex.v = corner[3];
    m_deviceVertices.push_back(vertex);
  }
  // Two triangles share the edge from top-left to bottom-right and turn the same way. For the
  // second quad of a layout, `first` is 4 and the indices are 4, 5, 6, 6, 5, 7.
  for (const std::uint16_t offset : {0, 1, 2, 2, 1, 3})
    m_indices.push_back(static_cast<std::uint16_t>(first + offset));
  group.vertexCount += 4;
  group.triangleCount += 2;
}

void ZORLoadingThread::CreateDeviceObjects() {
  platform::GpuDevice* device = Device();
  if (!device) return;
  const auto lock = device->Guard();
  // Before the device is created the handles stay 0. `DrawThreadFrame` tests them and then draws
  // no quads, while the main thread's arrays do not depend on them.
  if (!device->IsCreated()) return;
  const auto vertexBytes = static_cast<std::uint32_t>(m_deviceVertices.size() * sizeof(DeviceVertex));
  const auto indexBytes = static_cast<std::uint32_t>(m_indices.size() * sizeof(std::uint16_t));
  m_vertexBuffer =
      device->CreateVertexBuffer(vertexBytes, platform::GPU_USAGE_WRITEONLY, platform::GpuPool::Managed);
  m_indexBuffer =
      device->CreateIndexBuffer(indexBytes, platform::GPU_USAGE_WRITEONLY, platform::GpuPool::Managed);
  if (m_vertexBuffer) {
    if (void* bytes = device->LockBuffer(m_vertexBuffer, 0, vertexBytes, 0)) {
      std::memcpy(bytes, m_deviceVertices.data(), vertexBytes);
      device->UnlockBuffer(m_vertexBuffer);
    }
  }
  if (m_indexBuffer) {
    if (void* bytes = device->LockBuffer(m_indexBuffer, 0, indexBytes, 0)) {
      std::memcpy(bytes, m_indices.data(), indexBytes);
      device->UnlockBuffer(m_indexBuffer);
    }
  }
  // Pixels with rhw, a packed colour and one texture coordinate set.
  const platform::GpuVertexElement elements[] = {
      {0, 0, platform::GPU_DECLTYPE_FLOAT4, 0, platform::GPU_DECLUSAGE_POSITION, 0},
      {0, 16, platform::GPU_DECLTYPE_COLOR, 0, platform::GPU_DECLUSAGE_COLOR, 0},
      {0, 20, platform::GPU_DECLTYPE_FLOAT2, 0, platform::GPU_DECLUSAGE_TEXCOORD, 0},
  };
  // The element offsets must follow `DeviceVertex`: x, y, z and rhw fill bytes 0 to 15, the colour
  // 16 to 19, and u and v 20 to 27, which makes the 28-byte stride.
  m_declaration = device->CreateVertexDeclaration(elements, 3);
}

void ZORLoadingThread::ReleaseDeviceObjects() {
  if (!m_vertexBuffer && !m_indexBuffer && !m_declaration) return;
  platform::GpuDevice* device = Device();
  if (device) {
    const auto lock = device->Guard();
    if (m_vertexBuffer) device->ReleaseBuffer(m_vertexBuffer);
    if (m_indexBuffer) device->ReleaseBuffer(m_indexBuffer);
    if (m_declaration) device->ReleaseVertexDeclaration(m_declaration);
  }
  // The handles are cleared even when no device is left, so a second call returns at the top and
  // nothing is released twice.
  m_vertexBuffer = 0;
  m_indexBuffer = 0;
  m_declaration = 0;
}

void ZORLoadingThread::RebuildLayoutIfResized() {
  std::uint32_t width = 0, height = 0;
  ScreenSize(width, height);
  // The first call builds the layout whatever the size, as `m_bHasLayout` is still false.
  if (!m_bHasLayout || width != m_layoutWidth || height != m_layoutHeight) RebuildLayout();
}

void ZORLoadingThread::SetActive(bool active) {
  if (active) {
    if (m_bRunning) return;  // the thread owns the object until Stop
    RebuildLayoutIfResized();
    // A screen caught while fading out keeps its current fade and rises again from there, without
    // a jump. Only a hidden one starts from 0.
    if (m_state == STATE_FADING_OUT) {
      m_state = STATE_SHOWN;
    } else if (m_state == STATE_HIDDEN) {
      m_state = STATE_SHOWN;
      m_fade = 0.0f;
      m_titleFactor = 1.0f;
      m_charactersShown = 0;
    }
    return;
  }
  // Joining the thread first makes its last `m_fade` visible here, and the fade-out goes on from
  // that value.
  Stop();
  if (m_state == STATE_SHOWN) m_state = STATE_FADING_OUT;
}

void ZORLoadingThread::Start() {
  // The thread itself only fades in, so a hidden screen has to be activated before this call has
  // any effect.
  if (m_state == STATE_HIDDEN || m_thread.joinable()) return;
  platform::GpuDevice* device = Device();
  // The device is set up before the thread can draw with it.
  if (device) {
    const auto lock = device->Guard();
    PrepareDevice(*device);
  }
  // The thread presents on its own: the renderer's presents wait meanwhile.
  QyWindowManager* windows = QyWindowManager::Find();
  if (windows) windows->SetPresentBlocked(1);
  // The word still holds 2 after an earlier run, and the loop in `ThreadProc` runs only while it
  // is 0.
  m_stopWord.store(0);
  m_threadFrames.store(0);
  // Set before the thread exists, because `DrawThreadFrame` returns at once when it reads false.
  m_bRunning = true;
  try {
    m_thread = std::thread(&ZORLoadingThread::ThreadProc, this);
  } catch (const std::system_error&) {
    // No thread was made, so the steps above are undone here: `Stop` would return early with
    // `m_bRunning` false and leave the presents blocked.
    m_bRunning = false;
    if (device) {
      const auto lock = device->Guard();
      RestoreDevice(*device);
    }
    if (windows) windows->SetPresentBlocked(0);
  }
}

void ZORLoadingThread::Stop() {
  if (!m_bRunning) return;
  m_stopWord.store(1);
  // The wait can last for the frame in progress plus one sleep. `m_bRunning` is a plain bool that
  // the thread reads, so it is cleared only after the join.
  if (m_thread.joinable()) m_thread.join();
  m_bRunning = false;
  if (platform::GpuDevice* device = Device()) {
    const auto lock = device->Guard();
    RestoreDevice(*device);
  }
  // The thread set states behind the window manager's back, and the first
  // present after it would show the thread's last picture: it is skipped.
  if (QyWindowManager* windows = QyWindowManager::Find()) {
    windows->RestoreDefaultStates();
    windows->SetPresentBlocked(0);
    QyWindowManager::ExchangePresentSkip(1);
  }
}

void ZORLoadingThread::PrepareDevice(platform::GpuDevice& device) {
  // The render-state word last sent keeps alpha blending in bit 3 and alpha
  // testing in bit 4; without a material manager nothing was sent (both off).
  const QyMaterialManagerBase* materials = QyMaterialManagerBase::Find();
  const std::uint32_t word = materials ? materials->GetCachedStateWord() : 0;
  // A word of 0x08 saves blending 1 and testing 0; a word of 0x18 saves 1 for both.
  // `RestoreDevice` writes these values back.
  m_savedAlphaBlend = (word >> 3) & 1u;
  m_savedAlphaTest = (word >> 4) & 1u;
  device.SetRenderState(platform::GPU_RS_ALPHABLENDENABLE, 1);
  device.SetRenderState(platform::GPU_RS_ALPHATESTENABLE, 1);
}

void ZORLoadingThread::RestoreDevice(platform::GpuDevice& device) {
  device.SetRenderState(platform::GPU_RS_ALPHABLENDENABLE, m_savedAlphaBlend);
  device.SetRenderState(platform::GPU_RS_ALPHATESTENABLE, m_savedAlphaTest);
}

std::int32_t ZORLoadingThread::CharacterAlpha(std::uint32_t index, std::uint32_t count, std::uint32_t shown,
                                              float phase, std::int32_t m) {
  // With the whole word shown, all characters fade out together, whatever `m` is: 128 at phase 0,
  // 64 at 0.25 and 0 at 0.5. This test comes first, so the last character appears with the full
  // word instead of fading in.
  if (shown == count) return static_cast<std::int32_t>(std::floor(128.0f * 2.0f * (0.5f - phase)));
  if (shown > 0 && index == shown - 1) {
    // The newest character fades in as 2 * `phase` * `m`: with `m` 150 and a phase of 0.25 its
    // alpha is 75.
    return static_cast<std::int32_t>(std::floor(static_cast<float>(m) * (1.0f - 2.0f * (0.5f - phase))));
  }
  return index < shown ? m : 0;
}

std::int32_t ZORLoadingThread::VeilAlpha(float fade) {
  return static_cast<std::int32_t>(std::floor(kVeilAlpha * fade));
}

void ZORLoadingThread::WriteFrameAlphas(std::int32_t m, std::uint32_t* colours, std::size_t stride) const {
  // `stride` counts bytes, which lets one routine serve both the packed colour array (4) and the
  // colours inside `DeviceVertex` (28). Copying through `value` changes the top byte alone: alpha
  // 75 turns 0x80808080 into 0x4B808080.
  const auto write = [&](std::uint32_t vertex, std::int32_t alpha) {
    auto* colour =
        reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(colours) + vertex * stride);
    std::uint32_t value = 0;
    std::memcpy(&value, colour, sizeof value);
    value = (value & 0x00FFFFFFu) | (static_cast<std::uint32_t>(std::clamp(alpha, 0, 255)) << 24);
    std::memcpy(colour, &value, sizeof value);
  };
  const QuadGroup& veil = m_groups[GROUP_VEIL];
  for (std::uint32_t v = 0; v < veil.vertexCount; ++v) write(veil.firstVertex + v, VeilAlpha(m_fade));
  const QuadGroup& text = m_groups[GROUP_TEXT];
  for (std::uint32_t j = 0; j < text.vertexCount / 4; ++j) {
    const std::int32_t a = CharacterAlpha(j, m_characterCount, m_charactersShown, m_phase, m);
    // The screen's fade scales the character's own alpha: at fade 0.5, an alpha of 75 becomes 37.
    const auto alpha = static_cast<std::int32_t>(std::floor(m_fade * static_cast<float>(a)));
    for (std::uint32_t v = 0; v < 4; ++v) write(text.firstVertex + 4 * j + v, alpha);
  }
}

void ZORLoadingThread::DrawMainThread() {
  QyMaterialManagerBase* materials = QyMaterialManagerBase::Find();
  QyDebugManager* debug = QyDebugManager::Find();
  if (m_positions.empty()) return;
  WriteFrameAlphas(kMainThreadAlpha, m_colours.data(), sizeof(std::uint32_t));
  if (!materials || !debug) return;
  // The veil goes first so that the text blends over it.
  for (const Group which : {GROUP_VEIL, GROUP_TEXT}) {
    const QuadGroup& group = m_groups[which];
    if (group.triangleCount == 0) continue;
    const QyNodePtr handle = materials->AllocTempMaterial();
    auto* material = dynamic_cast<QyDefMaterialNode*>(handle.Get());
    if (!material) continue;
    std::uint32_t word = material->GetRenderStateWord();
    for (const auto& [field, value] : {std::pair{QY_STATE_ALPHABLEND, 1u}, std::pair{QY_STATE_ALPHATEST, 1u},
                                       std::pair{QY_STATE_BLENDFUNC, 2u}, std::pair{QY_STATE_CULL, 0u},
                                       std::pair{QY_STATE_DEPTHWRITE, 0u}}) {
      word = QY_MATERIAL_STATE_BITS[field].Write(word, value);
    }
    material->SetRenderStateWord(word);
    // "ShaderEffectCode": bits 1 to 11 of key word 0.
    std::uint32_t& key = material->GetKey().m_auiWords[0];
    // The mask clears bits 1 to 11 and the field gets 4, which adds 8 to the word. Bit 0 and the
    // bits from 12 up keep their values.
    key = (key & ~0xFFEu) | (4u << 1);
    // Colours are grey 128 at alpha 128, half value: the first stage doubles
    // them, alpha too, as for the GUI's quads.
    material->m_ColourMul = QyVector4(2.0f, 2.0f, 2.0f, 2.0f);
    // The veil has no texture, so its material gets no texture stage.
    if (QyDefTextureNode* texture = TextureNode(group.texture)) {
      if (auto* resource = dynamic_cast<QyResTexture*>(texture->GetResource())) {
        // Bits 8 to 9 and 10 to 11 hold one addressing mode each. Both get 2, so 0xA00 replaces
        // the old bits and the rest of the word stays.
        resource->m_uiSamplerWord =
            (resource->m_uiSamplerWord & ~0xF00u) | (kClampAddress << 8) | (kClampAddress << 10);
      }
      material->SetTextureStage(texture, 0);
    }
    QyDebugManager::IndexedDraw draw;
    draw.material = material;
    draw.type = QY_PRIMITIVE_TRIANGLELIST;
    draw.positions = m_positions.data();
    draw.colours = m_colours.data();
    draw.texCoords = m_texCoords.data();
    // Only the index pointer moves to the group. The indices count from the layout's first vertex,
    // so the vertex arrays and `vertexCount` are passed whole.
    draw.indices = m_indices.data() + group.firstIndex;
    draw.indexCount = 3 * group.triangleCount;
    draw.vertexCount = GetVertexCount();
    draw.primitiveCount = group.triangleCount;
    draw.layer = kRenderLayer;
    debug->DrawIndexedTextured(draw);
  }
}

void ZORLoadingThread::AdvanceText(float seconds) {
  m_phase += seconds;
  // A long frame can cover several steps: 1.2 seconds from phase 0 shows two more characters and
  // leaves about 0.2. A full cycle has one step more than the word has characters, as the count
  // runs from 0 up to the full word; 7 characters take 4 seconds.
  while (m_phase > kCharacterStep) {
    if (++m_charactersShown > m_characterCount) m_charactersShown = 0;
    m_phase -= kCharacterStep;
  }
}

void ZORLoadingThread::Render(bool shown, float frameTime) {
  m_bDrawnShown = shown;
  m_frameTime = frameTime;
  // The thread moves the same fade and text state while it runs, so this frame must leave them
  // alone.
  if (m_state == STATE_HIDDEN || m_bRunning) return;
  RebuildLayoutIfResized();
  if (m_state == STATE_SHOWN) {
    // A full fade takes half a second; a frame of 0.1 seconds moves it by 0.2.
    m_fade = std::fmin(1.0f, m_fade + kFadeSpeed * frameTime);
  } else {
    m_fade -= kFadeSpeed * frameTime;
    if (m_fade <= 0.0f) {
      m_fade = 0.0f;
      m_state = STATE_HIDDEN;
    }
  }
  // The frame that ends the fade-out is still drawn, with its alphas at 0. The text advances
  // afterwards, so the picture shows the phase from before this frame.
  DrawMainThread();
  AdvanceText(frameTime);
}

void ZORLoadingThread::ThreadProc() {
  using Clock = std::chrono::steady_clock;
  bool haveReading = false;
  Clock::time_point last;
  while (m_stopWord.load() == 0) {
    // While minimised the loop draws nothing but still sleeps and tests the stop word, so `Stop`
    // does not hang.
    if (QyApp::GetMinimised() == 0) {
      const Clock::time_point now = Clock::now();
      // The first frame has no earlier reading and gets a step of 0. `last` stands still while
      // minimised, so the next step covers that time too; the fade is capped at 1 and
      // `AdvanceText` loops through the rest.
      const float step = haveReading ? std::chrono::duration<float>(now - last).count() : 0.0f;
      last = now;
      haveReading = true;
      if (platform::GpuDevice* device = Device()) DrawThreadFrame(*device, step);
    }
    // The sleep follows the drawing, so frames are at least 20 ms apart plus the time the drawing
    // took.
    std::this_thread::sleep_for(std::chrono::milliseconds(kThreadFrameMilliseconds));
  }
  m_stopWord.store(2);
}

void ZORLoadingThread::DrawThreadFrame(platform::GpuDevice& device, float step) {
  if (!m_bRunning) return;
  m_fade = std::fmin(1.0f, m_fade + kFadeSpeed * step);
  {
    // The main thread keeps making textures while it loads: one frame at a
    // time under the device's lock.
    const auto lock = device.Guard();
    if (device.IsCreated()) {
      device.BeginScene();
      // The target is cleared to black before the veil is drawn, so the thread's frames show the
      // word on black and not over the last picture.
      device.Clear(platform::GPU_CLEAR_TARGET | platform::GPU_CLEAR_ZBUFFER | platform::GPU_CLEAR_STENCIL,
                   kVeilColour, 1.0f, 0);
      if (m_vertexBuffer && m_indexBuffer) {
        device.SetVertexDeclaration(m_declaration);
        device.SetVertexShader(0);
        device.SetPixelShader(0);
        // Only the alphas change from frame to frame.
        WriteFrameAlphas(kThreadAlpha, &m_deviceVertices[0].colour, sizeof(DeviceVertex));
        const auto bytes = static_cast<std::uint32_t>(m_deviceVertices.size() * sizeof(DeviceVertex));
        // When the lock fails, the buffer keeps its earlier alphas and the frame is drawn with
        // them.
        if (void* locked = device.LockBuffer(m_vertexBuffer, 0, bytes, 0)) {
          std::memcpy(locked, m_deviceVertices.data(), bytes);
          device.UnlockBuffer(m_vertexBuffer);
        }
        for (const Group which : {GROUP_VEIL, GROUP_TEXT}) {
          const QuadGroup& group = m_groups[which];
          if (group.triangleCount == 0) continue;
          // Looked up again for each frame, because the texture's current frame or its device
          // texture may have changed since the layout was built.
          const platform::GpuHandle texture = DeviceTexture(group.texture);
          if (texture) {
            device.SetSamplerState(0, platform::GPU_SAMP_MINFILTER, kLinearFilter);
            device.SetSamplerState(0, platform::GPU_SAMP_MAGFILTER, kLinearFilter);
          }
          // The veil passes 0 here. Without that call, slot 0 would still hold the text's texture
          // from the frame before.
          device.SetTexture(0, texture);
          device.SetStreamSource(0, m_vertexBuffer, 0, sizeof(DeviceVertex));
          device.SetIndices(m_indexBuffer);
          // Both groups use the same buffers with base vertex 0 and differ only in the first index
          // and the triangle count.
          device.DrawIndexedPrimitive(platform::GpuPrimitiveType::TriangleList, 0, 0, GetVertexCount(),
                                      group.firstIndex, group.triangleCount);
        }
      }
      device.EndScene();
      // Presented under the same lock as the drawing, so no other holder of the lock can come
      // between the two.
      device.Present();
    }
  }
  AdvanceText(step);
  {
    // Counted under the mutex, so that a waiter between its test and its
    // sleep cannot miss the notification.
    const std::lock_guard<std::mutex> lock(m_frameMutex);
    ++m_threadFrames;
  }
  m_frameDrawn.notify_all();
}

bool ZORLoadingThread::WaitForThreadFrames(std::uint32_t count,
                                           std::chrono::steady_clock::duration limit) const {
  std::unique_lock<std::mutex> lock(m_frameMutex);
  // The test runs before the first sleep and after each wake-up, so a count already reached
  // returns true at once and a stray wake-up does not end the wait. At the time limit the result
  // is the test's last answer.
  return m_frameDrawn.wait_for(lock, limit, [&] { return m_threadFrames.load() >= count; });
}
