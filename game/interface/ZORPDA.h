#pragma once
// The player's PDA.

class XQRendererQy;

/// The PDA the player opens during play: it takes the mouse and fades in
/// and out while the player's own input is off, shows whether it has a
/// signal, and draws its model. Its screens, phone and model come with the
/// in-game interface. Owned by the game logic. Main thread only.
class ZORPDA {
 public:
  ZORPDA() = default;
  virtual ~ZORPDA() = default;
  ZORPDA(const ZORPDA&) = delete;
  ZORPDA& operator=(const ZORPDA&) = delete;

  /// Takes the mouse while the PDA has the screen.
  virtual void UpdateMouse() {}
  /// Advances its fade by `seconds`.
  virtual void UpdateFade(float /*seconds*/) {}
  /// Advances its model by `seconds`.
  virtual void UpdateModel(float /*seconds*/) {}
  /// Draws the PDA with the renderer.
  virtual void Render(XQRendererQy* /*renderer*/) {}
  /// Connects the GUI links of the PDA's root layer.
  virtual void ConnectLinks() { m_bLinksConnected = true; }
  /// Hides the PDA (`hidden`) while the game's interface is hidden, or lets
  /// it show again.
  virtual void SetHidden(bool hidden) { m_bHidden = hidden; }
  bool AreLinksConnected() const { return m_bLinksConnected; }
  /// No screen, model colour white, held scene object released.
  virtual void Reset() { m_bOpen = false; }
  /// Closes its screen and clears its flags.
  virtual void ResetState() { m_bOpen = false; }
  /// Whether the PDA is open.
  bool IsOpen() const { return m_bOpen; }
  void SetOpen(bool open) { m_bOpen = open; }
  bool IsHidden() const { return m_bHidden; }

  /// Whether the PDA shows a signal.
  void SetHasSignal(bool hasSignal) { m_hasSignal = hasSignal; }
  bool HasSignal() const { return m_hasSignal; }

 private:
  bool m_hasSignal = true;
  bool m_bLinksConnected = false;
  bool m_bHidden = false;
  bool m_bOpen = false;
};
