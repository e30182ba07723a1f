#pragma once
// The GUI's sounds while the front end is open.

#include <array>
#include <cstdint>

#include "engine/core/QyNodePtr.h"
#include "gui/GString.h"
#include "gui/GuiArray.h"
#include "gui/GuiSoundCallback.h"

/// The front end's sounds by index.
enum ZORFrontEndSoundIndex : std::int32_t {
  FE_SOUND_CREDITS = 0,
  FE_SOUND_MENU_MUSIC = 1,
  FE_SOUND_SPEECH_TEST = 2,
  FE_SOUND_MENU_SMOKE = 3,
  FE_SOUND_MENU_HOVER = 4,
  FE_SOUND_MENU_SELECT = 5,
  FE_SOUND_MENU_BACK = 6,
  FE_NUM_SOUNDS = 7,
};

/// Instances of one front-end sound, used in turn so that a short sound can
/// play again while its last play still sounds. A bank of count 0 (its
/// sound was never found) is never indexed.
struct ZORFrontEndSoundBank {
  static constexpr std::int32_t kMaxInstances = 4;
  std::array<QyNodePtr, kMaxInstances> instances;
  std::int32_t next = 0;
  std::int32_t count = 0;
};

/// The GUI sound callback the front end installs while it is open: hover
/// and press sounds, named sounds for the screens and the menu music. Its
/// sounds are instances of the runtime audio nodes that the front-end
/// scene's workspace brings, made by `LoadSounds` and released by
/// `ReleaseSounds`. Owned by the front-end manager. Main thread only.
class ZORFrontEndSoundCallback : public Gui::GuiSoundCallback {
 public:
  /// The sound names in index order; asserts that there are `FE_NUM_SOUNDS`.
  ZORFrontEndSoundCallback();
  /// Releases every instance.
  ~ZORFrontEndSoundCallback() override;
  ZORFrontEndSoundCallback(const ZORFrontEndSoundCallback&) = delete;
  ZORFrontEndSoundCallback& operator=(const ZORFrontEndSoundCallback&) = delete;

  void PlayHoverSound() override;
  void PlayPressSound() override;
  /// The first sound of that name plays; an unknown name does nothing.
  void PlaySound(const Gui::GString<char>& name) override;
  void StopSound(const Gui::GString<char>& name) override;

  /// Starts or stops the bank's next instance of sound `index`.
  virtual void Play(std::int32_t index);
  virtual void Stop(std::int32_t index);
  /// Stops every instance of every bank.
  virtual void StopAll();
  /// Makes the instances of every sound found in the engine's audio
  /// manager: one for sounds 0 to 2, four for the others. A sound that is
  /// not found keeps its bank as it was.
  virtual void LoadSounds();
  /// Detaches and releases every instance; counts and next indices stay.
  virtual void ReleaseSounds();

  const ZORFrontEndSoundBank& GetBank(std::int32_t index) const { return m_banks[index]; }
  const Gui::GString<char>& GetSoundName(std::int32_t index) const { return m_sounds[index]; }

 private:
  // The sound's index, or -1.
  std::int32_t Find(const Gui::GString<char>& name) const;
  // The bank's next instance (advancing the index), or null.
  QyNodeBase* TakeNext(std::int32_t index);

  Gui::GuiArray<Gui::GString<char>> m_sounds;
  std::array<ZORFrontEndSoundBank, FE_NUM_SOUNDS> m_banks;
};
