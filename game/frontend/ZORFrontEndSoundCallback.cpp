/*
 * Plays the front end's sounds from banks of instances, one bank per sound index. Requests by name
 * are first resolved to an index, and `Play` and `Stop` then both draw an instance through
 * `TakeNext`, which moves the bank's turn on. Banks start empty, so nothing sounds until
 * `LoadSounds` has found the audio nodes and made instances from their definitions.
 */
#include "game/frontend/ZORFrontEndSoundCallback.h"

#include "engine/audio/QyAudioManager.h"
#include "engine/core/QyDefNode.h"
#include "engine/core/QySgNode.h"
#include "xq/util/XQFatalError.h"

namespace {

// The runtime names of the sounds' audio nodes, by index.
constexpr const char* kSoundNames[] = {"Credits:0",    "Rez_ErireVad:0", "speech_test:0", "menu_smoke:0",
                                       "menu_hover:0", "menu_select:0",  "menu_back:0"};

}  // namespace

ZORFrontEndSoundCallback::ZORFrontEndSoundCallback() {
  for (const char* name : kSoundNames) m_sounds.Append(Gui::GString<char>(name));
  // Catches a name added without its index or the reverse, but not two names in the wrong order;
  // the table must follow the enum.
  if (FE_NUM_SOUNDS != static_cast<std::int32_t>(m_sounds.GetCount()))
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "FE_NUM_SOUNDS==m_sounds.Size()");
}

ZORFrontEndSoundCallback::~ZORFrontEndSoundCallback() {
  // In a destructor this virtual call runs this class's own version, whatever a derived class
  // overrides.
  ReleaseSounds();
}

void ZORFrontEndSoundCallback::PlayHoverSound() {
  Play(FE_SOUND_MENU_HOVER);
}

void ZORFrontEndSoundCallback::PlayPressSound() {
  Play(FE_SOUND_MENU_SELECT);
}

void ZORFrontEndSoundCallback::PlaySound(const Gui::GString<char>& name) {
  const std::int32_t index = Find(name);
  if (index >= 0) Play(index);
}

void ZORFrontEndSoundCallback::StopSound(const Gui::GString<char>& name) {
  const std::int32_t index = Find(name);
  if (index >= 0) Stop(index);
}

// Compares whole names, so the ":0" suffix has to be part of the request.
std::int32_t ZORFrontEndSoundCallback::Find(const Gui::GString<char>& name) const {
  for (std::uint32_t i = 0; i < m_sounds.GetCount(); ++i) {
    if (m_sounds[i] == name) return static_cast<std::int32_t>(i);
  }
  return -1;
}

// With four instances and `next` at 3, this returns instance 3 and wraps `next` to 0. The result
// may be null even for a filled bank, since `ReleaseSounds` empties the slots but keeps the count,
// so callers must test it.
QyNodeBase* ZORFrontEndSoundCallback::TakeNext(std::int32_t index) {
  if (index < 0 || index >= FE_NUM_SOUNDS) return nullptr;
  ZORFrontEndSoundBank& bank = m_banks[index];
  // A sound whose node was never found has no instances to take turns.
  if (bank.count <= 0) return nullptr;
  if (bank.next < 0 || bank.next >= bank.count) bank.next = 0;
  QyNodeBase* instance = bank.instances[bank.next].Get();
  ++bank.next;
  if (bank.next >= bank.count) bank.next = 0;
  return instance;
}

void ZORFrontEndSoundCallback::Play(std::int32_t index) {
  if (QyNodeBase* instance = TakeNext(index)) instance->Trigger();
}

void ZORFrontEndSoundCallback::Stop(std::int32_t index) {
  if (QyNodeBase* instance = TakeNext(index)) instance->StopTrigger();
}

void ZORFrontEndSoundCallback::StopAll() {
  // Walks the slots directly, leaving each bank's turn where it was.
  for (ZORFrontEndSoundBank& bank : m_banks) {
    for (std::int32_t i = 0; i < bank.count && i < ZORFrontEndSoundBank::kMaxInstances; ++i) {
      if (QyNodeBase* instance = bank.instances[i].Get()) instance->StopTrigger();
    }
  }
}

void ZORFrontEndSoundCallback::LoadSounds() {
  QyAudioManager* audio = QyAudioManager::Find();
  if (!audio) return;
  for (std::int32_t i = 0; i < FE_NUM_SOUNDS; ++i) {
    QyNodePtr rootInstance = audio->FindSgByName(m_sounds[i].c_str());
    if (!rootInstance) continue;
    ZORFrontEndSoundBank& bank = m_banks[i];
    // The choice rests on enum order: indices 0 to 2 get one instance, later ones four. A sound
    // inserted before the speech test would shift that boundary.
    bank.count = i <= FE_SOUND_SPEECH_TEST ? 1 : ZORFrontEndSoundBank::kMaxInstances;
    bank.next = 0;
    // The node found by name only supplies its definition; the instances triggered later are new
    // ones made from it.
    auto* node = dynamic_cast<QySgNode*>(rootInstance.Get());
    QyDefNode* definition = node ? node->GetDefinition() : nullptr;
    if (!definition) XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "rootInstance.IsValid()");
    if (!definition) continue;
    for (std::int32_t k = 0; k < bank.count; ++k) {
      QyNodePtr made;
      definition->CreateInstance(made, 0, nullptr, nullptr);
      // On a repeated load the slot still holds the earlier instance, which is detached before the
      // new one replaces it.
      bank.instances[k].DetachAndRelease();
      bank.instances[k] = made;
    }
  }
}

void ZORFrontEndSoundCallback::ReleaseSounds() {
  for (ZORFrontEndSoundBank& bank : m_banks) {
    for (QyNodePtr& instance : bank.instances) instance.DetachAndRelease();
  }
}
