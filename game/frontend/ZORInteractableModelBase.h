#pragma once
// A screen that shows one 3D model over the game.

#include <string>

/// The screen of an interactable model (the city map, the manuscript): the
/// player points at the model's parts and picks one. So far it holds whether
/// it is shown, whether its GUI links are connected and whether the game's
/// interface is hidden; the model, its windows and its camera come with the
/// screens. Owned by the game logic. Main thread only.
class ZORInteractableModelBase {
 public:
  ZORInteractableModelBase() = default;
  virtual ~ZORInteractableModelBase() = default;
  ZORInteractableModelBase(const ZORInteractableModelBase&) = delete;
  ZORInteractableModelBase& operator=(const ZORInteractableModelBase&) = delete;

  /// Connects the GUI links of the screen's layer.
  virtual void ConnectLinks() { m_bLinksConnected = true; }
  /// Hides the screen (`hide`) while the game's interface is hidden, or
  /// lets it show again.
  virtual void SetHidden(bool hide) { m_bHidden = hide; }

  /// Whether the screen is shown to the player.
  bool IsShown() const { return m_bShown; }
  void SetShown(bool shown) { m_bShown = shown; }
  bool AreLinksConnected() const { return m_bLinksConnected; }
  /// Advances the screen's closing fade by `dt`.
  virtual void Update(float /*dt*/) {}
  /// Whether the screen is open (or closing).
  bool IsActive() const { return m_bShown; }
  /// Closed, its model released: as at the start of a game.
  virtual void Reset() { m_bShown = false; }
  bool IsHidden() const { return m_bHidden; }

  /// Whether something is picked on the model (false without a model).
  bool HasSelection() const { return m_hasSelection; }
  /// Whether the picked entity's name is exactly `name`.
  bool IsSelectedEntity(const char* name) const { return name && m_selectedName == name; }
  /// Clears the pick.
  void ResetSelection() {
    m_hasSelection = false;
    m_selectedName.clear();
  }
  /// The model glides back to its default view; the pick stays.
  void ZoomOut() {}
  /// The pick a click on the model's entity of that name makes.
  void SetSelection(const char* name) {
    m_hasSelection = true;
    m_selectedName = name ? name : "";
  }

 protected:
  // The model's pick: set by a click, cleared by `ResetSelection`.
  bool m_hasSelection = false;
  std::string m_selectedName;

 private:
  bool m_bShown = false;
  bool m_bLinksConnected = false;
  bool m_bHidden = false;
};
