#pragma once
// The action menu of the point-and-click controls.

#include <cstdint>
#include <memory>

#include "gui/Control.h"
#include "gui/ControlDef.h"
#include "gui/RenderRect.h"
#include "gui/Vector2.h"

namespace Gui {

class MessageEmpty;
class MessageInt;
class MessageInteract;
class MessageVector2;
template <typename M>
class Signal;

/// The action menu the point interact map opens on a right click: up to four
/// action icons around the clicked point, each on a button background, the
/// hovered one growing. It talks to the map only through its signals
/// ("OnAction" with the chosen action id, "RightPressed") and slots
/// ("AddAction", "ClearActions", "SetPosition"). Made by the game's control
/// factory for the type "ZORInteractionMenu". Main thread only.
class ZORInteractionMenu : public Control {
 public:
  /// The most icons the menu shows.
  static constexpr std::uint32_t kMaxItems = 4;
  /// The hovered index for none.
  static constexpr std::uint8_t kNoItem = 255;

  explicit ZORInteractionMenu(const ControlDef& definition);
  ~ZORInteractionMenu() override;

  void OnLeftReleased() override;
  void OnRightPressed() override;
  void OnMouseExit() override;
  void Update(float seconds) override;
  void Render() override;
  void OnMouseMove(const MouseState& mouse) override;
  /// The background takes the definition's first texture, each button the
  /// second; the position and size are the definition's; the signals and
  /// slots are made.
  void Init(const ControlDef& definition) override;

  /// The slots.
  void AddAction(MessageInteract& message);
  void ClearActions(MessageEmpty& message);
  /// Centres the menu on the point (in the mouse's units), kept on screen.
  void SetMenuPosition(MessageVector2& message);

  std::uint32_t GetCount() const { return m_count; }
  std::uint8_t GetHovered() const { return m_hovered; }
  std::int32_t GetActionAt(std::uint32_t index) const { return m_items[index]->action; }
  const RenderRect& GetIconRect(std::uint32_t index) const { return m_items[index]->icon; }
  const RenderRect& GetButtonRect(std::uint32_t index) const { return m_items[index]->button; }
  const RenderRect& GetBackground() const { return m_background; }
  Vector2 GetMenuPosition() const { return {m_x, m_y}; }

 private:
  struct Item {
    explicit Item(Gui* gui) : button(gui), icon(gui) {}
    RenderRect button;
    RenderRect icon;
    std::int32_t action = 0;
  };

  // Places the icons around the menu's centre for the number in use.
  void Layout();
  // The hovered button grows to 1.0, the others shrink to 0.8.
  void ApplyHoverScales();
  // Sizes the menu and centres it on the point, kept on screen.
  void PlaceAt(Vector2 point);
  // Screen-file units per pixel of the menu's images: the window's pixels
  // cover the screen file's size.
  Vector2 PixelScale() const;

  RenderRect m_background;
  Signal<MessageInt>* m_pOnAction = nullptr;
  Signal<MessageEmpty>* m_pRightPressed = nullptr;
  std::unique_ptr<Item> m_items[kMaxItems];
  std::uint8_t m_count = 0;
  std::uint8_t m_hovered = kNoItem;
  float m_x = 0.0f;
  float m_y = 0.0f;
  float m_width = 0.0f;
  float m_height = 0.0f;
  // The point last given, which a change of the screen's coordinates
  // places the menu on again.
  Vector2 m_point;
};

}  // namespace Gui
