/*
 * Turns the sound page's slider and button messages into gains, stored settings and percentage
 * texts. The constructor registers the slots, texts and signals under one owner name; each slider
 * message then runs through `Change`, which updates `m_volumes` and, from it, the audio manager,
 * the stored value and the texts. The volumes are zero until `Start` reads the settings, so it has
 * to run before they mean anything. Restoring the defaults stores them first and then goes through
 * `Start` as well.
 */
#include "game/frontend/ZORFrontEndSound.h"

#include <string>

#include "engine/audio/QyAudioManager.h"
#include "game/app/ZORRegistrySettings.h"
#include "game/frontend/ZORFrontEndManager.h"
#include "game/frontend/ZORFrontEndSoundCallback.h"
#include "gui/Gui.h"
#include "gui/GuiString.h"
#include "xq/util/XQFormat.h"

namespace {

constexpr const char* kFrontEndSoundOwner = "FE_Sound";

// What each volume drives, by `ZORFrontEndSound::Volume`.
struct VolumeInfo {
  std::int32_t category;  // 0: the master volume
  float weight;
  const char* registryName;
};
// Rows are indexed directly by `Volume`, so their order must follow the enum.
constexpr VolumeInfo kVolumes[ZORFrontEndSound::NUM_VOLUMES] = {
    {0, 1.0f, "Master"}, {1, 0.64f, "Music"},   {2, 0.95f, "Effects"},
    {3, 0.9f, "Speech"}, {4, 1.0f, "Ambience"},
};

std::int32_t Clamp(std::int32_t value) {
  return value < 0 ? 0 : (value > 100 ? 100 : value);
}

// Maps 0..100 to a gain whose top is the volume's weight: music at 50 gives 50 * 0.01 * 0.64 =
// 0.32. The value must already be held to the range.
float Gain(ZORFrontEndSound::Volume volume, std::int32_t value) {
  return static_cast<float>(value) * 0.01f * kVolumes[volume].weight;
}

}  // namespace

ZORFrontEndSound::ZORFrontEndSound(Gui::Gui* gui, ZORLogic* /*logic*/, ZORFrontEndManager* manager)
    : m_pManager(manager) {
  Gui::EventManager* events = gui ? &gui->GetEventManager() : nullptr;
  Gui::ValueManager* values = gui ? &gui->GetValueManager() : nullptr;
  m_pChangeMaster = std::make_unique<IntSlot>(events, kFrontEndSoundOwner, "ChangeMaster", this,
                                              &ZORFrontEndSound::OnChangeMaster);
  m_pChangeEffects = std::make_unique<IntSlot>(events, kFrontEndSoundOwner, "ChangeEffects", this,
                                               &ZORFrontEndSound::OnChangeEffects);
  m_pChangeSpeech = std::make_unique<IntSlot>(events, kFrontEndSoundOwner, "ChangeSpeech", this,
                                              &ZORFrontEndSound::OnChangeSpeech);
  m_pChangeMusic = std::make_unique<IntSlot>(events, kFrontEndSoundOwner, "ChangeMusic", this,
                                             &ZORFrontEndSound::OnChangeMusic);
  m_pChangeAmbient = std::make_unique<IntSlot>(events, kFrontEndSoundOwner, "ChangeAmbient", this,
                                               &ZORFrontEndSound::OnChangeAmbient);
  // Registered in the order master, effects, speech, music, ambience.
  constexpr Volume kOrder[] = {VOLUME_MASTER, VOLUME_EFFECTS, VOLUME_SPEECH, VOLUME_MUSIC, VOLUME_AMBIENCE};
  // Both name tables are indexed by `Volume`, not by position in `kOrder`: effects is registered
  // second but takes entry 2, "SfxOut".
  constexpr const char* kTextNames[] = {"MasOut", "MusOut", "SfxOut", "SpeOut", "AmbOut"};
  constexpr const char* kSignalNames[] = {"SetMaster", "SetMusic", "SetEffects", "SetSpeech", "SetAmbient"};
  for (Volume volume : kOrder)
    m_texts[volume] = std::make_unique<TextOut>(values, kFrontEndSoundOwner, kTextNames[volume]);
  for (Volume volume : kOrder)
    m_setSignals[volume].reset(
        Gui::NewSignal<Gui::MessageInt>(gui, kFrontEndSoundOwner, kSignalNames[volume]));
  m_pSetDefaults = std::make_unique<EmptySlot>(events, kFrontEndSoundOwner, "SetDefaults", this,
                                               &ZORFrontEndSound::OnSetDefaults);
  m_pSpeechTest = std::make_unique<EmptySlot>(events, kFrontEndSoundOwner, "SpeechTest", this,
                                              &ZORFrontEndSound::OnSpeechTest);
}

ZORFrontEndSound::~ZORFrontEndSound() = default;

void ZORFrontEndSound::SetGain(Volume volume, float gain) {
  QyAudioManager* audio = QyAudioManager::Find();
  // Without an audio manager the gain is dropped, while `Change` still stores the value and
  // refreshes the texts.
  if (!audio) return;
  if (kVolumes[volume].category == 0) {
    audio->SetMasterVolume(gain);
  } else {
    audio->SetCategoryVolume(static_cast<std::uint32_t>(kVolumes[volume].category), gain);
  }
}

void ZORFrontEndSound::Store(Volume volume, std::int32_t value) {
  ZORRegistryKey key;
  if (OpenSoundKeyForWrite(key)) WriteRegistryDword(key.get(), kVolumes[volume].registryName, value);
}

void ZORFrontEndSound::Change(Volume volume, std::int32_t value) {
  // Everything below uses the held value, so a music message of 150 gives a gain of 0.64, a stored
  // 100 and the text "100%".
  m_volumes[volume] = Clamp(value);
  SetGain(volume, Gain(volume, m_volumes[volume]));
  Store(volume, m_volumes[volume]);
  RefreshTexts();
}

void ZORFrontEndSound::Start() {
  // -1 marks a volume as not read, so all five fall back to the default when the key can't be
  // opened. A stored 0 survives, as only negative values are replaced.
  m_volumes.fill(-1);
  ZORRegistryKey key;
  if (OpenSoundKeyForRead(key)) {
    for (Volume volume : {VOLUME_MASTER, VOLUME_SPEECH, VOLUME_MUSIC, VOLUME_EFFECTS, VOLUME_AMBIENCE})
      m_volumes[volume] = ReadRegistryDword(key.get(), kVolumes[volume].registryName);
  }
  // Lets go of the read key before `Change` opens the sound key for writing.
  key.reset();
  for (std::int32_t& volume : m_volumes) {
    if (volume < 0) volume = kDefaultVolume;
  }
  // The sliders take the values as read; the values are held to 0..100
  // only when they are applied.
  for (Volume volume : {VOLUME_SPEECH, VOLUME_EFFECTS, VOLUME_MUSIC, VOLUME_MASTER, VOLUME_AMBIENCE}) {
    Gui::MessageInt message;
    message.value = m_volumes[volume];
    m_setSignals[volume]->Send(message);
  }
  for (Volume volume : {VOLUME_MASTER, VOLUME_MUSIC, VOLUME_EFFECTS, VOLUME_SPEECH, VOLUME_AMBIENCE})
    Change(volume, m_volumes[volume]);
}

void ZORFrontEndSound::OnSetDefaults() {
  for (Volume volume : {VOLUME_MASTER, VOLUME_SPEECH, VOLUME_MUSIC, VOLUME_AMBIENCE, VOLUME_EFFECTS}) {
    m_volumes[volume] = kDefaultVolume;
    // The 0.8 is `kDefaultVolume` as a fraction, so the two have to change together.
    SetGain(volume, 0.8f * kVolumes[volume].weight);
    Store(volume, kDefaultVolume);
    RefreshTexts();
  }
  // Reads the values back and sends them to the sliders, which nothing above has moved.
  Start();
}

void ZORFrontEndSound::OnSpeechTest() {
  ZORFrontEndSoundCallback* sounds = m_pManager ? m_pManager->GetSoundCallback() : nullptr;
  if (!sounds) return;
  // `Stop` and `Play` each take the bank's next instance. They reach the same one here because the
  // speech test's bank holds a single instance.
  sounds->Stop(FE_SOUND_SPEECH_TEST);
  sounds->Play(FE_SOUND_SPEECH_TEST);
}

void ZORFrontEndSound::RefreshTexts() {
  for (Volume volume : {VOLUME_MASTER, VOLUME_SPEECH, VOLUME_MUSIC, VOLUME_AMBIENCE, VOLUME_EFFECTS}) {
    char text[32];
    // The percent sign is passed as an argument and so needs no escaping in the format.
    XQFormat(text, sizeof text, "%s%s", std::to_string(m_volumes[volume]).c_str(), "%");
    Gui::GString<char16_t> wide;
    Gui::ToWide(text, wide);
    m_texts[volume]->Set(wide);
  }
}
