#pragma once
// The dialogue choice menu.

#include <cstdint>

#include "game/interface/ZORLinearMenu.h"

/// The strip of topics the player chooses from in a conversation (the
/// linear menu at (0, 389), 640 x 64): the scripts add items ("exit_menu"
/// always last), run the menu and ask which item was chosen. A choice sets
/// "speech_menu_event_flag" false, records the item and closes the menu two
/// logic steps later. Owned by the game logic, made anew when it restarts.
/// Main thread only.
class ZORSpeechMenu : public ZORLinearMenu {
 public:
  enum State : std::int32_t { kClosing = 1, kClosed = 2, kOpen = 3, kChosen = 6 };

  ZORSpeechMenu();
  /// Closes the menu when it is open.
  ~ZORSpeechMenu() override;

  // ZORLinearMenu.
  /// The base removal, then the view rebuilds its items.
  void RemoveItem(const char* itemName) override;
  bool IsOpen() const override { return m_menuState != kClosed; }
  ZORSpeechMenu* AsSpeechMenu() override { return this; }
  void UpdateText() override { RefreshText(); }

  /// The view's text becomes the current item's display name.
  void RefreshText();
  /// Appends the item (type 1) and keeps "exit_menu" last; the index
  /// "exit_menu" had before any move, or -1 without it. `option` is unused.
  std::int32_t AddSpeechItem(const char* name, std::int32_t position, std::int32_t option);
  /// Opens the menu unless the inventory is open or a line is showing.
  bool TryOpen();
  void Close();
  /// One logic step with the player's request (2: choose the highlighted item).
  void Update(std::int32_t request, float dt);
  /// Whether the item of that name (ignoring case) was chosen since the menu
  /// last opened.
  bool IsChosen(const char* name) const;
  void RequestChooseClick() { m_pendingClick = 1; }
  void ProcessPendingClick();
  /// Chooses the highlighted item at the next update; nothing without one.
  void RequestChoose();

  std::int32_t GetMenuState() const { return m_menuState; }
  std::int32_t GetChosenIndex() const { return m_chosenIndex; }
  bool HasChosen() const { return m_chosen != 0; }

 private:
  void Choose();
  bool IsHighlightValid() const;

  std::int32_t m_pendingClick = 0;
  std::int32_t m_menuState = kClosed;
  std::int32_t m_chosen = 0;
  std::int32_t m_forcedRequest = 0;
  std::int32_t m_chosenIndex = -1;
};
