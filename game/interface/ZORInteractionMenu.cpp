/*
 * Shows up to four action icons around a point and sends the chosen action's id when the left
 * button is released over one. Messages fill the list and set the point; each added action lays
 * all icons out again, since their places depend on how many there are. Mouse moves only record
 * the hovered index, which the release handler and the button scaling read later. Sizes and
 * offsets are converted from pixels to layout units, and a change of the coordinate system places
 * the menu again from the remembered point.
 */
#include "game/interface/ZORInteractionMenu.h"

#include "game/interface/MessageInteract.h"
#include "gui/CoordSystem.h"
#include "gui/EventManager.h"
#include "gui/Gui.h"
#include "gui/GuiColour.h"
#include "gui/MouseState.h"
#include "gui/Signal.h"

namespace Gui {

namespace {

// The icons' offsets from the menu's centre, before scaling: one table of
// ten pairs, entered at the start index of the number of icons.
constexpr Vector2 kOffsets[10] = {{0, 0},  {-40, 0}, {40, 0},  {-40, -23}, {40, -23},
                                  {0, 30}, {-62, 0}, {0, -30}, {62, 0},    {0, 30}};
// Indexed by the number of icons: two use offsets 1 and 2, three use 3 to 5, and four use 6 to 9.
// A larger kMaxItems needs new entries in both tables.
constexpr std::uint32_t kStartIndex[ZORInteractionMenu::kMaxItems + 1] = {0, 0, 1, 3, 6};

// The size of an icon without a texture.
constexpr std::int32_t kNoTextureSize = 10;
constexpr float kRestScale = 0.8f;
constexpr float kHoverScale = 1.0f;
constexpr float kScaleRate = 2.0f;

std::int32_t Truncated(float value) {
  return static_cast<std::int32_t>(value);
}

Vector2 Times(Vector2 a, Vector2 b) {
  return {a.x * b.x, a.y * b.y};
}

}  // namespace

ZORInteractionMenu::ZORInteractionMenu(const ControlDef& definition)
    : Control(definition), m_background(definition.GetGui()) {
  // The four items are made once and reused; m_count alone says how many are in use.
  for (std::unique_ptr<Item>& item : m_items) item = std::make_unique<Item>(definition.GetGui());
}

ZORInteractionMenu::~ZORInteractionMenu() = default;

void ZORInteractionMenu::Init(const ControlDef& definition) {
  const GuiArray<GString<char>>& textures = definition.GetData();
  m_background.ClearTextures();
  if (textures.GetCount() > 0) {
    m_background.AddTextureByName(textures[0].c_str());
    std::int32_t width = 0;
    std::int32_t height = 0;
    // The background keeps its earlier size when the texture's size can't be read.
    if (m_background.GetTextureSize(width, height)) m_background.SetSize(width, height);
    m_background.Update();
  }
  // Fractions are dropped toward zero, so 10.7 becomes 10.
  m_x = static_cast<float>(Truncated(definition.GetX()));
  m_y = static_cast<float>(Truncated(definition.GetY()));
  m_width = static_cast<float>(Truncated(definition.GetWidth()));
  m_height = static_cast<float>(Truncated(definition.GetHeight()));
  m_point = {m_x, m_y};
  EventManager* events = GetGui() ? &GetGui()->GetEventManager() : nullptr;
  m_pOnAction = new Signal<MessageInt>(events, GetName(), "OnAction");
  AddSignal(m_pOnAction);
  m_pRightPressed = new Signal<MessageEmpty>(events, GetName(), "RightPressed");
  AddSignal(m_pRightPressed);
  AddMessageSlot("AddAction", this, &ZORInteractionMenu::AddAction);
  AddMessageSlot("ClearActions", this, &ZORInteractionMenu::ClearActions);
  AddMessageSlot("SetPosition", this, &ZORInteractionMenu::SetMenuPosition);
  for (std::unique_ptr<Item>& item : m_items) {
    item->button.ClearTextures();
    item->icon.ClearTextures();
    if (textures.GetCount() >= 2) item->button.AddTextureByName(textures[1].c_str());
  }
}

void ZORInteractionMenu::AddAction(MessageInteract& message) {
  // A fifth action is dropped silently, and the first four stay unchanged.
  if (m_count >= kMaxItems) return;
  Item& item = *m_items[m_count];
  item.action = message.value;
  item.icon.ClearTextures();
  item.icon.AddTextureByName(message.texture.c_str());
  ++m_count;
  // Earlier icons move too: when a third is added, the first goes from offset (-40, 0) to (-40,
  // -23).
  Layout();
}

void ZORInteractionMenu::ClearActions(MessageEmpty& /*message*/) {
  // Textures and the hovered index stay behind; drawing, hit testing and the release handler are
  // all bounded by m_count.
  m_count = 0;
}

void ZORInteractionMenu::SetMenuPosition(MessageVector2& message) {
  // Kept unconverted and unclamped, so that a later change of coordinates starts from the
  // requested point and not from a corrected one.
  m_point = message.value;
  PlaceAt(message.value);
}

void ZORInteractionMenu::PlaceAt(Vector2 point) {
  const CoordSystem* coords = GetGui() ? &GetGui()->GetCoordSystem() : nullptr;
  // The menu lives in the screen file's units, which the window stretches
  // over its pixels. The point comes in the mouse's units and is turned into
  // the screen file's as the GUI's own mouse is; the menu is sized so that
  // it keeps its images' size in pixels whatever the window's size.
  const Vector2 toLayout = coords ? coords->GetLayoutToReference() : Vector2{1.0f, 1.0f};
  // With a layout 800 wide on a 1600 pixel screen the scale is 0.5, so a width of 200 becomes 100
  // units, which again covers 200 pixels.
  const Vector2 size = Times({m_width, m_height}, PixelScale());
  SetSize(size.x, size.y);
  const Vector2 scaled = Times(point, toLayout);
  float x = scaled.x - static_cast<float>(Truncated(size.x * 0.5f));
  float y = scaled.y - static_cast<float>(Truncated(size.y * 0.5f));
  if (coords) {
    // The whole window, in the screen file's units.
    const auto right = static_cast<float>(coords->GetLayoutWidth());
    const auto bottom = static_cast<float>(coords->GetLayoutHeight());
    if (x < 0.0f) x = 0.0f;
    if (y < 0.0f) y = 0.0f;
    // Moves the menu back by the overhang: x 750 with width 100 and right edge 800 overhangs by 50
    // and becomes 700.
    if (x + size.x > right) x -= x + size.x - right;
    if (y + size.y > bottom) y -= y + size.y - bottom;
  }
  m_x = x;
  m_y = y;
  SetPosition(x, y);
}

Vector2 ZORInteractionMenu::PixelScale() const {
  const CoordSystem* coords = GetGui() ? &GetGui()->GetCoordSystem() : nullptr;
  // Without a GUI or with a screen size of zero or less, a scale of 1 is used, which also avoids
  // dividing by zero.
  if (!coords || coords->GetScreenWidth() <= 0 || coords->GetScreenHeight() <= 0) return {1.0f, 1.0f};
  // One division per axis, so that equal sizes give exactly 1.
  return {static_cast<float>(coords->GetLayoutWidth()) / static_cast<float>(coords->GetScreenWidth()),
          static_cast<float>(coords->GetLayoutHeight()) / static_cast<float>(coords->GetScreenHeight())};
}

void ZORInteractionMenu::OnMouseMove(const MouseState& mouse) {
  // Cleared first, so a move that hits no icon ends the hover. Where icons overlap, the lowest
  // index wins.
  m_hovered = kNoItem;
  const auto x = static_cast<float>(mouse.GetX());
  const auto y = static_cast<float>(mouse.GetY());
  for (std::uint8_t i = 0; i < m_count; ++i) {
    if (m_items[i]->icon.HitTest(x, y)) {
      m_hovered = i;
      break;
    }
  }
}

void ZORInteractionMenu::OnMouseExit() {
  m_hovered = kNoItem;
}

void ZORInteractionMenu::OnLeftReleased() {
  // The index can outlive its action when the list is cleared or shortened under a resting mouse,
  // hence the check against m_count. The signal is null until Init has run.
  if (m_hovered == kNoItem || m_hovered >= m_count || !m_pOnAction) return;
  MessageInt message(m_items[m_hovered]->action);
  m_pOnAction->Send(message);
}

void ZORInteractionMenu::OnRightPressed() {
  if (!m_pRightPressed) return;
  m_pRightPressed->EmitEmpty();
}

void ZORInteractionMenu::Update(float /*seconds*/) {
  // Placed before the position and size check below, so that a move or resize made here can lead
  // to a new layout in the same update.
  if (GetGui() && GetGui()->GetCoordSystem().HasChanged()) PlaceAt(m_point);
  UpdateRenderRect(m_background);
  for (std::unique_ptr<Item>& item : m_items) {
    UpdateRenderRect(item->button);
    UpdateRenderRect(item->icon);
  }
  if (PositionChanged() || SizeChanged()) Layout();
  ApplyHoverScales();
}

void ZORInteractionMenu::Render() {
  if (m_background.GetTextureCount() > 0) m_background.Render();
  for (std::uint8_t i = 0; i < m_count; ++i) {
    // The button is drawn first so that the icon lies on top of it.
    m_items[i]->button.Render();
    m_items[i]->icon.Render();
  }
}

void ZORInteractionMenu::Layout() {
  const Vector2 scale = PixelScale();
  const Vector2 centre{static_cast<float>(GetCentreX()), static_cast<float>(GetCentreY())};
  const std::uint32_t count = m_count <= kMaxItems ? m_count : kMaxItems;
  for (std::uint32_t i = 0; i < count; ++i) {
    Item& item = *m_items[i];
    std::int32_t textureWidth = kNoTextureSize;
    std::int32_t textureHeight = kNoTextureSize;
    if (!item.icon.GetTextureSize(textureWidth, textureHeight)) {
      // The failed call had both variables by reference, so the defaults are set again in case it
      // changed them.
      textureWidth = kNoTextureSize;
      textureHeight = kNoTextureSize;
    }
    const std::int32_t width = Truncated(static_cast<float>(textureWidth) * scale.x);
    const std::int32_t height = Truncated(static_cast<float>(textureHeight) * scale.y);
    const Vector2 offset = kOffsets[kStartIndex[count] + i];
    // With centre 400, offset -40, scale 0.5 and a 64 pixel texture, the width is 32 and x is 400
    // - 20 - 16 = 364.
    const std::int32_t x = Truncated(centre.x + offset.x * scale.x - static_cast<float>(width) / 2.0f);
    const std::int32_t y = Truncated(centre.y + offset.y * scale.y - static_cast<float>(height) / 2.0f);
    // The button takes the icon's size and place, whatever the size of its own texture.
    for (RenderRect* rect : {&item.button, &item.icon}) {
      rect->SetColour(GuiColour{255, 255, 255, 255});
      rect->SetSize(width, height);
      rect->SetScale(kRestScale);
      rect->SetPosition(x, y);
    }
  }
  // The loop put every laid out button back to the rest scale, so the hovered one needs its target
  // again.
  ApplyHoverScales();
}

void ZORInteractionMenu::ApplyHoverScales() {
  // Covers unused items as well. kNoItem equals no index here, so without a hover all four buttons
  // head for the rest scale. Icons are not scaled by hovering.
  for (std::uint32_t i = 0; i < kMaxItems; ++i)
    m_items[i]->button.SetTargetScale(i == m_hovered ? kHoverScale : kRestScale, kScaleRate);
}

}  // namespace Gui
