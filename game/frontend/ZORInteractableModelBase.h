#pragma once
// A screen that shows one 3D model over the game.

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

 private:
  bool m_bShown = false;
  bool m_bLinksConnected = false;
  bool m_bHidden = false;
};
