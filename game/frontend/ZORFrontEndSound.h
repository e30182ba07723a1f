#pragma once
// The front end's sound options screen.

#include <array>
#include <cstdint>
#include <memory>

#include "gui/GString.h"
#include "gui/MessageSlot.h"
#include "gui/Messages.h"
#include "gui/Signal.h"
#include "gui/ValueOut.h"

class ZORFrontEndManager;
class ZORLogic;
namespace Gui {
class Gui;
}  // namespace Gui

/// The sound options page: five volumes from 0 to 100 (master, music,
/// effects, speech, ambience), each applied to the engine's audio manager
/// as a weighted gain at once and stored under the settings key "Sound";
/// their percentage texts, the defaults and the speech test. Created and
/// owned by the front-end manager. Main thread only.
class ZORFrontEndSound {
 public:
  /// The volumes, in the order of their gains' table.
  enum Volume : std::int32_t {
    VOLUME_MASTER = 0,
    VOLUME_MUSIC = 1,
    VOLUME_EFFECTS = 2,
    VOLUME_SPEECH = 3,
    VOLUME_AMBIENCE = 4,
    NUM_VOLUMES = 5,
  };
  /// A volume that was never stored.
  static constexpr std::int32_t kDefaultVolume = 80;

  /// `gui`, `logic` and `manager` are not owned and outlive the screen.
  ZORFrontEndSound(Gui::Gui* gui, ZORLogic* logic, ZORFrontEndManager* manager);
  virtual ~ZORFrontEndSound();
  ZORFrontEndSound(const ZORFrontEndSound&) = delete;
  ZORFrontEndSound& operator=(const ZORFrontEndSound&) = delete;

  /// Reads the stored volumes (missing or negative: 80), moves the sliders
  /// to them as read, then applies and stores each, held to 0..100.
  virtual void Start();
  void OnChangeMaster(Gui::MessageInt& message) { Change(VOLUME_MASTER, message.value); }
  void OnChangeMusic(Gui::MessageInt& message) { Change(VOLUME_MUSIC, message.value); }
  void OnChangeEffects(Gui::MessageInt& message) { Change(VOLUME_EFFECTS, message.value); }
  void OnChangeSpeech(Gui::MessageInt& message) { Change(VOLUME_SPEECH, message.value); }
  void OnChangeAmbient(Gui::MessageInt& message) { Change(VOLUME_AMBIENCE, message.value); }
  /// Every volume back to 80, stored, then `Start`.
  void OnSetDefaults();
  /// Restarts the speech sample.
  void OnSpeechTest();
  /// Every percentage text again.
  void RefreshTexts();

  std::int32_t GetVolume(Volume volume) const { return m_volumes[volume]; }

 private:
  // Sets the volume (held to 0..100), its gain and its stored value, then
  // the texts.
  void Change(Volume volume, std::int32_t value);
  // The volume's gain in the engine's audio manager.
  static void SetGain(Volume volume, float gain);
  static void Store(Volume volume, std::int32_t value);

  using IntSlot = Gui::MessageSlot<ZORFrontEndSound, Gui::MessageInt>;
  using EmptySlot = Gui::MessageSlot<ZORFrontEndSound, Gui::MessageEmpty>;
  using TextOut = Gui::ValueOut<Gui::GString<char16_t>>;
  std::unique_ptr<IntSlot> m_pChangeMaster;
  std::unique_ptr<IntSlot> m_pChangeEffects;
  std::unique_ptr<IntSlot> m_pChangeSpeech;
  std::unique_ptr<IntSlot> m_pChangeMusic;
  std::unique_ptr<IntSlot> m_pChangeAmbient;
  // Texts and signals by `Volume`.
  std::array<std::unique_ptr<TextOut>, NUM_VOLUMES> m_texts;
  std::array<std::unique_ptr<Gui::Signal<Gui::MessageInt>>, NUM_VOLUMES> m_setSignals;
  std::unique_ptr<EmptySlot> m_pSetDefaults;
  std::unique_ptr<EmptySlot> m_pSpeechTest;
  std::array<std::int32_t, NUM_VOLUMES> m_volumes{};
  ZORFrontEndManager* m_pManager;
};
