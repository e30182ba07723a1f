#pragma once
// The PDA's background with its signal-strength bars.

#include <cstdint>
#include <memory>

class XQRandom;

namespace Gui {
class Gui;
class Layer;
class MessageString;
template <typename M>
class Signal;
}  // namespace Gui

/// The background of the PDA's screens on the layer "PDAL_Background". Its
/// signal bars wander between one and four while there is a signal,
/// changing by one at random every 5 to 15 seconds; without a signal they
/// drop to none, and when the signal comes back they show three. The
/// picture of the bars goes out on "PDA_BG"."changeSignal" ("pda_signal_0"
/// to "pda_signal_4"). Random numbers come from the game application's
/// generator. Created and owned by the PDA, which updates it every in-game
/// frame. Main thread only.
class ZORPDABackground {
 public:
  static constexpr std::int32_t kMinInterval = 5;
  static constexpr std::int32_t kMaxInterval = 15;
  static constexpr std::int32_t kMaxLevel = 4;
  /// The level the bars show when the signal comes back.
  static constexpr std::int32_t kReturnLevel = 3;

  /// Makes the signal, draws the first interval and finds the layer
  /// (asserted "m_pBg" when a GUI is given), hidden at once. Level 4, with
  /// a signal.
  explicit ZORPDABackground(Gui::Gui* gui);
  /// The layer hidden.
  virtual ~ZORPDABackground();
  ZORPDABackground(const ZORPDABackground&) = delete;
  ZORPDABackground& operator=(const ZORPDABackground&) = delete;

  void Show();
  void Hide();
  bool IsShown() const { return m_shown; }

  /// Moves the bars on by `seconds` with the signal as it is now.
  void Update(float seconds, bool hasSignal);

  std::int32_t GetLevel() const { return m_level; }
  std::int32_t GetInterval() const { return m_interval; }
  float GetTime() const { return m_time; }
  Gui::Layer* GetLayer() const { return m_pBg; }

  /// The generator drawn from in place of the application's (not owned;
  /// null: the application's again). For tests.
  static void SetRandomGenerator(XQRandom* random);

 private:
  static std::int32_t Random(std::int32_t low, std::int32_t high);
  void DrawInterval();
  void SendLevel();

  std::unique_ptr<Gui::Signal<Gui::MessageString>> m_pChangeSignal;
  Gui::Layer* m_pBg = nullptr;
  float m_time = 0.0f;
  std::int32_t m_interval = kMinInterval;
  std::int32_t m_level = kMaxLevel;
  bool m_lastHasSignal = true;
  bool m_shown = false;
};
