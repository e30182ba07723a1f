#pragma once
// The common base of the game's linear menus.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "game/interface/ZORLinearButtonMenu.h"

class ZORInventory;
class ZORSpeechMenu;

/// A row of named items the player moves through sideways (the inventory,
/// the speech menu): its icons and display names, the current and
/// highlighted item, mouse or button control, and a chained menu that takes
/// the input while this menu's state says so. Main thread only.
class ZORLinearMenu {
 public:
  /// State bit: the next menu has the input.
  static constexpr std::int32_t STATE_NEXT_MENU = 4;
  /// State bits for which this menu has the input.
  static constexpr std::int32_t STATE_OWN_INPUT = 1 | 2 | 8 | 16;

  ZORLinearMenu(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
  virtual ~ZORLinearMenu();
  ZORLinearMenu(const ZORLinearMenu&) = delete;
  ZORLinearMenu& operator=(const ZORLinearMenu&) = delete;

  /// Adds an item once, its display name the localized text whose id is the
  /// integer "inv_icon_text".<item> (type 0) or "icon_text".<item> (types 1
  /// and 2). A full menu, another type or a missing text id is reported and
  /// adds nothing.
  virtual void AddItem(const char* itemName, std::int32_t index, std::int32_t type);
  virtual void RemoveItem(const char* itemName);
  virtual bool IsOpen() const = 0;
  /// The chained menu's Reset, then the three states 1.
  virtual void Reset();
  virtual ZORInventory* AsInventory() { return nullptr; }
  virtual ZORSpeechMenu* AsSpeechMenu() { return nullptr; }
  virtual bool IsEnabled() const { return true; }
  virtual void OnMouseControlChanged(std::int32_t /*flag*/) {}
  virtual std::int32_t ProcessRequest(std::int32_t /*request*/, std::int32_t /*value*/) { return 0; }
  /// Puts the menu's item actions into the active interact map.
  virtual void PopulateActions() {}
  /// The selected item's name, or none.
  virtual std::optional<std::string> GetSelectedItemName() { return std::nullopt; }
  virtual void Notify() {}
  /// Refreshes the menu's text view.
  virtual void UpdateText() {}

  void ResetHighlight() { m_icons->ResetHighlight(m_mouseControl); }
  void ClearCurrent();
  void SetCurrent(std::int32_t i);
  /// For this menu and each one along the chain.
  void SetMouseControl(std::int32_t flag);
  /// The chained menu's update while it has the input, then the next state
  /// becomes the state.
  void Update(float dt);
  /// The PopulateActions of the menu that has the input along the chain.
  void PopulateActiveMenu();
  /// The GetSelectedItemName of the menu that has the input along the chain.
  std::optional<std::string> GetActiveSelectedItemName();

  std::int32_t GetCurrent() const { return m_current; }
  std::int32_t GetMouseControl() const { return m_mouseControl; }
  void RequestClose() { m_closeRequest = 1; }
  std::int32_t GetCloseRequest() const { return m_closeRequest; }
  ZORLinearButtonMenu& GetIcons() const { return *m_icons; }
  ZORLinearMenu* GetNextMenu() const { return m_nextMenu; }
  void SetNextMenu(ZORLinearMenu* menu) { m_nextMenu = menu; }
  std::int32_t GetState() const { return m_state; }
  std::int32_t GetPreviousState() const { return m_previousState; }
  void SetNextState(std::int32_t state) { m_nextState = state; }
  std::int32_t GetX() const { return m_x; }
  std::int32_t GetY() const { return m_y; }
  std::int32_t GetWidth() const { return m_width; }
  std::int32_t GetHeight() const { return m_height; }

 protected:
  std::int32_t m_current = -1;
  std::int32_t m_x;
  std::int32_t m_y;
  std::int32_t m_width;
  std::int32_t m_height;
  std::int32_t m_mouseControl = 0;
  std::int32_t m_closeRequest = 0;
  std::unique_ptr<ZORLinearButtonMenu> m_icons;
  ZORLinearMenu* m_nextMenu = nullptr;
  std::int32_t m_state = 1;
  std::int32_t m_previousState = 1;
  std::int32_t m_nextState = 1;

 private:
  /// The menu that has the input along the chain (a walk that loops stops).
  ZORLinearMenu* ActiveMenu();
};
