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

  /// Whether the PDA shows a signal.
  void SetHasSignal(bool hasSignal) { m_hasSignal = hasSignal; }
  bool HasSignal() const { return m_hasSignal; }

 private:
  bool m_hasSignal = true;
};
