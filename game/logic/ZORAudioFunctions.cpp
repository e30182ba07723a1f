// The script functions of the game's audio: music cues and their layers'
// gains, speech streams, effects played at objects, the reverb of audio
// objects, a global fade-out and the background-music routine. Each kind of
// audio is skipped while the application's switch for it is off.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/QyAudioManagerBase.h"
#include "engine/audio/QyDefAudioNode.h"
#include "engine/audio/QySgAudioNode.h"
#include "engine/common/QyMatrix44.h"
#include "engine/core/QyNodePtr.h"
#include "game/app/ZORApplication.h"
#include "game/audio/JOVMusic.h"
#include "game/audio/ZORAudioEffectManager.h"
#include "game/audio/ZORAudioGainEvaluator.h"
#include "game/audio/ZORAudioGainEvaluatorAlwaysOn.h"
#include "game/audio/ZORAudioGainEvaluatorIsPlayerActive.h"
#include "game/audio/ZORAudioGainEvaluatorManager.h"
#include "game/audio/ZORAudioGainEvaluatorProximityToLocationTag.h"
#include "game/audio/ZORAudioGainEvaluatorProximityToLogicObject.h"
#include "game/audio/ZORLogicObjectBgm.h"
#include "game/logic/ZORLogicCore.h"
#include "game/logic/ZORLogicObject.h"
#include "game/logic/ZORLogicObjectAudioReverb.h"
#include "xq/audio/XQAudioManager.h"
#include "xq/audio/XQAudioMusicSystem.h"
#include "xq/audio/XQAudioSpeechSystem.h"
#include "xq/audio/XQAudioSystem.h"
#include "xq/logic/XQLogicForChaptersForSetsCore.h"
#include "xq/logic/XQScriptFunctionParams.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/maths/XQMaths.h"
#include "xq/maths/XQVector3.h"
#include "xq/objectmanager/XQLocationTag.h"
#include "xq/platform/XQPlatform.h"
#include "xq/storage/XQFile.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQNamedDataValue.h"
#include "xq/util/XQStringFunctions.h"

namespace {

// NOLINTBEGIN(clang-analyzer-core.NonNullParamChecker, clang-analyzer-core.NullDereference)

// The definition flag of a sound placed in the world.
constexpr std::uint32_t kAudioDefinition3D = 0x10;

// The type of the audio reverb object's typed part.
constexpr std::int32_t kReverbObjectType = 0x810013;
// The fade-out of the scripts, in seconds.
constexpr float kFadeOutTime = 0.28f;

// Picks the setting that IsOn reads. The play, prepare, layer and cue functions ask it before they
// touch the audio; a_sfx_stop, a_fade_out_audio, the reverb functions and r_run_background_music
// do not.
enum class Switch { kSfx, kMusic, kSpeech };

// The application's switch for the kind of audio; on without an application.
bool IsOn(Switch which) {
  const ZORApplication* app = ZORApplication::Find();
  if (!app) return true;
  // Read at each call, so a changed setting counts from the next script call on; what already
  // plays is not touched here.
  const ZORAppSettings& settings = app->GetSettings();
  switch (which) {
    case Switch::kSfx:
      return settings.m_sfx != 0;
    case Switch::kMusic:
      return settings.m_music != 0;
    case Switch::kSpeech:
      return settings.m_speech != 0;
  }
  return true;
}

// Null without a platform. Music and Speech hand that null on, so a caller tests one pointer for
// every missing stage between the platform and the subsystem.
XQAudioSystem* AudioSystem() {
  XQPlatform* platform = XQPlatform::FindPlatform();
  return platform ? platform->GetAudioSystem() : nullptr;
}

XQAudioMusicSystem* Music() {
  XQAudioSystem* audio = AudioSystem();
  return audio ? audio->GetMusicSystem() : nullptr;
}

XQAudioSpeechSystem* Speech() {
  XQAudioSystem* audio = AudioSystem();
  return audio ? audio->GetSpeechSystem() : nullptr;
}

// The engine's audio node of the sound ("%s:0"), or none.
QyNodePtr FindSoundNode(const char* sound) {
  QyAudioManagerBase* manager = QyAudioManagerBase::Find();
  // The null test has to come before the string is built, since std::string must not be made from
  // a null pointer. a_sfx_stop relies on it and passes its parameter without a check of its own.
  if (!manager || !sound) return QyNodePtr();
  const std::string name = std::string(sound) + ":0";
  return manager->FindSgByName(name.c_str());
}

// An evaluator of the type from the game's pool; null when the pool is
// missing or has none left (the pool reports that itself).
ZORAudioGainEvaluator* Allocate(std::int32_t type) {
  ZORAudioGainEvaluatorManager* manager = ZORAudioGainEvaluator::GetEvaluatorManager();
  return manager ? manager->AllocateEvaluator(type) : nullptr;
}

// Gives the evaluator to layer (number - 1) of the cue; without a music
// system it goes back to the pool.
void Attach(const char* cue, std::int32_t layerNumber, ZORAudioGainEvaluator* evaluator) {
  if (XQAudioMusicSystem* music = Music()) {
    // Script layer 3 is passed as 2. From here on the evaluator is no longer this function's to
    // release.
    music->AddGainEvaluator(cue, layerNumber - 1, evaluator);
  } else {
    evaluator->Release();
  }
}

// Rows 65, 69, 83, 85: an evaluator of the player's nearness to an object
// (type 0) or a location tag (type 1).
int ProximityLayer(XQLogicObject* caller, XQExprCell* params, bool toObject, bool withWidth) {
  CHECK_PARAM_STR(0);
  CHECK_PARAM_STR(2);
  if (!IsOn(Switch::kMusic)) return 1;
  const float range = PARAM_FLOAT(3);
  // Without a width of its own the fade is as wide as the range: a range of 10 gives radius 10 and
  // fade width 10.
  const float width = withWidth ? PARAM_FLOAT(4) : range;
  // The type asked for must agree with `toObject`, because the casts below are static and would
  // not notice a different evaluator.
  ZORAudioGainEvaluator* evaluator = Allocate(toObject ? ZOR_GAIN_EVALUATOR_PROXIMITY_TO_LOGIC_OBJECT
                                                       : ZOR_GAIN_EVALUATOR_PROXIMITY_TO_LOCATION_TAG);
  if (!evaluator) return 1;
  if (toObject) {
    auto* proximity = static_cast<ZORAudioGainEvaluatorProximityToLogicObject*>(evaluator);
    proximity->SetLogicObject(PARAM_STR(2));
    proximity->SetRadius(range);
    proximity->SetFadeWidth(width);
  } else {
    auto* proximity = static_cast<ZORAudioGainEvaluatorProximityToLocationTag*>(evaluator);
    proximity->SetLocationTag(PARAM_STR(2));  // it adds "LOCT_"
    proximity->SetRadius(range);
    proximity->SetFadeWidth(width);
  }
  Attach(PARAM_STR(0), PARAM_INT(1), evaluator);
  return 1;
}

// Rows 104..107: a layer setting of the cue, the layer value less
// `layerOffset`.
using LayerSetter = void (XQAudioMusicSystem::*)(const char*, std::int32_t, float);
// The setter is a pointer to a member function, so the four settings share one name check, one
// switch test and one parameter layout: cue, layer, value.
int LayerSetting(XQLogicObject* caller, XQExprCell* params, LayerSetter set, std::int32_t layerOffset) {
  CHECK_PARAM_STR(0);
  if (!IsOn(Switch::kMusic)) return 1;
  if (XQAudioMusicSystem* music = Music())
    (music->*set)(PARAM_STR(0), PARAM_INT(1) - layerOffset, PARAM_FLOAT(2));
  return 1;
}

// The reverb part of the calling object; the assertion form otherwise.
ZORLogicObjectAudioReverb* ReverbOf(XQLogicObject* caller) {
  ZORLogicObjectAudioReverb* ptrReverb =
      caller->GetType() == kReverbObjectType
          ? dynamic_cast<ZORLogicObjectAudioReverb*>(caller->GetTypedObject())
          : nullptr;
  // Should the assertion return, the null goes back to the caller, which then ends with 1. The
  // message contains the tested expression, here "(ptrReverb)", so renaming the variable changes
  // the text.
  XQ_ASSERT(ptrReverb);
  return ptrReverb;
}

}  // namespace

// Plays the sound of parameter 1 at the place named by parameter 0, with the volume factor of
// parameter 2. An object of that name is tried first, then a location tag; an empty name means no
// place. The sound's definition must agree: a 3D sound needs a place and a non-3D sound must have
// none, otherwise the error is reported and nothing is triggered.
int ZORLogicObject::a_sfx_play(XQLogicObject* caller, XQExprCell* params) {
  // The names are checked whether or not effects are on.
  CHECK_PARAM_STR(0);
  CHECK_PARAM_STR(1);
  if (!IsOn(Switch::kSfx)) return 1;
  const char* resolved = nullptr;
  caller->ResolveName(PARAM_STR(0), resolved);
  if (!resolved) resolved = PARAM_STR(0);
  XQVector3 position(0.0f, 0.0f, 0.0f);
  bool placed = false;
  if (resolved && resolved[0] != '\0') {
    XQLogicCore* core = GetLogicCore();
    const std::int32_t id = core->FindLogicObjectIdByName(resolved);
    // Tested before the cast, which would turn -1 into the valid-looking id 4294967295.
    auto* lob = id >= 0 ? dynamic_cast<XQLogicForChaptersForSetsObject*>(
                              core->GetLogicObjectById(static_cast<std::uint32_t>(id)))
                        : nullptr;
    if (lob) {
      // An object without a position still counts as a place; the sound is then put at the origin,
      // the value `position` started with.
      if (lob->ContainsType(XQ_LFCFS_TYPE_BIT_WITH_POSITION)) position = lob->GetPosition();
      placed = true;
    } else {
      XQLocationTag tag;
      XQLogicForChaptersForSetsCore* sets = GetSetsLogicCore();
      // The tags carry a prefix the scripts leave out: "well" is looked up as "LOCT_well".
      if (!sets || !sets->FindLocationTag((std::string("LOCT_") + resolved).c_str(), tag)) {
        XQFatalError(__FILE__, __LINE__, "a_sfx_play: failed to find object/tag \"%s\".", resolved);
        return 1;
      }
      position = tag.GetTransform().pos;
      placed = true;
    }
  }
  const char* sound = PARAM_STR(1);
  if (!sound) {
    XQFatalError(__FILE__, __LINE__, "%s", "a_sfx_play: a null sound name was encountered.");
    return 1;
  }
  // Keeps a reference to the node until the function ends; `node` below is a plain pointer to the
  // same object.
  QyNodePtr found = FindSoundNode(sound);
  auto* node = dynamic_cast<QySgAudioNode*>(found.Get());
  if (!node) return 1;  // no such sound: nothing plays
  if (const QyDefAudioNode* definition = node->GetAudioDefinition()) {
    const bool is3D = definition->HasFlag(kAudioDefinition3D);
    if (is3D && !placed) {
      XQFatalError(__FILE__, __LINE__, "%s",
                   "a_sfx_play: a 3D sound must be played relative to an object or tag.");
      return 1;
    }
    if (!is3D && placed) {
      XQFatalError(__FILE__, __LINE__, "%s",
                   "a_sfx_play: a non-3D sound cannot be played relative to an object or tag.");
      return 1;
    }
  }
  // The local matrix alone would leave the world matrix at the old place until it is next worked
  // out, so both get the position. Row 3 is the translation; the other rows stay as they are.
  for (QyMatrix44* matrix : {node->GetLocalMatrixForWrite(), node->GetWorldMatrixForWrite()}) {
    if (!matrix) continue;
    matrix->m[3][0] = position.x;
    matrix->m[3][1] = position.y;
    matrix->m[3][2] = position.z;
  }
  node->Prepare(0);
  // Set between Prepare and Trigger, so the sound starts with its volume already in place.
  node->SetVolumeMul(PARAM_FLOAT(2));
  node->Trigger();
  return 1;
}

int ZORLogicObject::a_sfx_stop(XQLogicObject* caller, XQExprCell* params) {
  // Only the sound's name counts; without one nothing stops.
  QyNodePtr found = FindSoundNode(PARAM_STR(1));
  // The effects switch is not asked, so a sound started before effects were turned off can still
  // be stopped.
  if (found) found->StopTrigger();
  return 1;
}

int ZORLogicObject::a_cue_play(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  if (!IsOn(Switch::kMusic)) return 1;
  JOVMusicTrack track;
  // The track table supplies the cue's name, file and layers. An unknown name is reported only
  // while music is on, since the switch is tested first.
  if (!JOVMusicFindTrack(PARAM_STR(0), track)) {
    XQFatalError(__FILE__, __LINE__, "a_cue_play: track \"%s\" not found.\n", PARAM_STR(0));
    return 1;
  }
  if (XQAudioMusicSystem* music = Music()) {
    // Parameter 1 arrives inverted: 0 is passed on as 1, and 1 or any other value as 0. Parameter
    // 4 is in decibels and becomes a linear factor, so 0 dB leaves the level unchanged.
    music->PlayCue(track.name.c_str(), track.fileName.c_str(), PARAM_INT(2), PARAM_INT(1) == 0 ? 1 : 0,
                   track.layers, PARAM_FLOAT(3), XQDecibelsToGain(PARAM_FLOAT(4)));
  }
  return 1;
}

int ZORLogicObject::a_cue_prepare(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  if (!IsOn(Switch::kMusic)) return 1;
  JOVMusicTrack track;
  if (!JOVMusicFindTrack(PARAM_STR(0), track)) {
    XQFatalError(__FILE__, __LINE__, "a_cue_prepare: music tag \"%s\" not found.\n", PARAM_STR(0));
    return 1;
  }
  if (XQAudioMusicSystem* music = Music())
    music->PrepareCue(track.name.c_str(), track.fileName.c_str(), track.layers);
  return 1;
}

int ZORLogicObject::a_cue_stop(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  if (!IsOn(Switch::kMusic)) return 1;
  // The name goes on as the script wrote it, without the track lookup of a_cue_play.
  if (XQAudioMusicSystem* music = Music()) music->StopCue(PARAM_STR(0), PARAM_FLOAT(1));
  return 1;
}

int ZORLogicObject::a_cue_stop_all(XQLogicObject* /*caller*/, XQExprCell* params) {
  if (!IsOn(Switch::kMusic)) return 1;
  if (XQAudioMusicSystem* music = Music()) music->StopAllCues(PARAM_FLOAT(0));
  return 1;
}

int ZORLogicObject::a_music_layer_near_object(XQLogicObject* caller, XQExprCell* params) {
  return ProximityLayer(caller, params, true, false);
}

int ZORLogicObject::a_music_layer_near_location_tag(XQLogicObject* caller, XQExprCell* params) {
  return ProximityLayer(caller, params, false, false);
}

int ZORLogicObject::a_music_layer_near_object_range(XQLogicObject* caller, XQExprCell* params) {
  return ProximityLayer(caller, params, true, true);
}

int ZORLogicObject::a_music_layer_near_location_tag_range(XQLogicObject* caller, XQExprCell* params) {
  return ProximityLayer(caller, params, false, true);
}

int ZORLogicObject::a_music_layer_set_constant_gain(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  if (!IsOn(Switch::kMusic)) return 1;
  auto* evaluator = static_cast<ZORAudioGainEvaluatorAlwaysOn*>(Allocate(ZOR_GAIN_EVALUATOR_ALWAYS_ON));
  if (!evaluator) return 1;
  // Passed on unconverted, unlike the gain in a_music_layer_player_activity, which goes through
  // XQDecibelsToGain.
  evaluator->SetAttenuation(PARAM_FLOAT(2));
  Attach(PARAM_STR(0), PARAM_INT(1), evaluator);
  return 1;
}

int ZORLogicObject::a_music_layer_player_activity(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  if (!IsOn(Switch::kMusic)) return 1;
  const auto mask = static_cast<std::uint32_t>(PARAM_INT(3));
  // The player gets the mask before the allocation, so it is handed over even when the pool has no
  // evaluator left. The evaluator gets the same mask below, so both work from the same bits.
  ZORAudioGainEvaluatorIsPlayerActive::GiveMaskToPlayer(mask);
  auto* evaluator =
      static_cast<ZORAudioGainEvaluatorIsPlayerActive*>(Allocate(ZOR_GAIN_EVALUATOR_IS_PLAYER_ACTIVE));
  if (!evaluator) return 1;
  evaluator->SetActiveGain(XQDecibelsToGain(PARAM_FLOAT(2)));
  evaluator->SetActivityMask(mask);
  Attach(PARAM_STR(0), PARAM_INT(1), evaluator);
  return 1;
}

int ZORLogicObject::a_music_enable_gain_for(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(0);
  if (!IsOn(Switch::kMusic)) return 1;
  if (XQAudioMusicSystem* music = Music()) music->SetEvaluatorsEnabled(PARAM_STR(0), PARAM_INT(1));
  return 1;
}

int ZORLogicObject::a_music_layer_set_rise_rate(XQLogicObject* caller, XQExprCell* params) {
  return LayerSetting(caller, params, &XQAudioMusicSystem::SetLayerRiseRate, 0);
}

int ZORLogicObject::a_music_layer_set_fall_rate(XQLogicObject* caller, XQExprCell* params) {
  return LayerSetting(caller, params, &XQAudioMusicSystem::SetLayerFallRate, 0);
}

int ZORLogicObject::a_music_layer_set_maximum_gain(XQLogicObject* caller, XQExprCell* params) {
  // With offset 1, script layer 2 reaches the setter as 1.
  return LayerSetting(caller, params, &XQAudioMusicSystem::SetLayerMaximumGain, 1);
}

int ZORLogicObject::a_music_layer_set_minimum_gain(XQLogicObject* caller, XQExprCell* params) {
  return LayerSetting(caller, params, &XQAudioMusicSystem::SetLayerMinimumGain, 1);
}

int ZORLogicObject::a_speech_prepare(XQLogicObject* /*caller*/, XQExprCell* params) {
  if (!IsOn(Switch::kSpeech)) return 1;
  const std::string path = ZORLogicCore::ConstructPathToStreamData(PARAM_INT(0));
  XQPlatform* platform = XQPlatform::FindPlatform();
  // Owned here, so the file object is freed on every return; without a platform it is null and the
  // assertion below fires.
  const std::unique_ptr<XQFile> file(platform ? platform->CreateFile() : nullptr);
  XQ_ASSERT(file);
  if (!file) return 1;
  file->SetPathAndName(path.c_str());
  // A file that does not open is not closed, and the preparation goes ahead in either case.
  if (file->Open(1)) file->Close();
  // The path serves as both arguments, and a_speech_play builds its path from the number in the
  // same way, so both calls name the same stream.
  if (XQAudioSpeechSystem* speech = Speech()) speech->PrepareSpeech(path.c_str(), path.c_str());
  return 1;
}

int ZORLogicObject::a_speech_play(XQLogicObject* /*caller*/, XQExprCell* params) {
  if (!IsOn(Switch::kSpeech)) return 1;
  const std::string path = ZORLogicCore::ConstructPathToStreamData(PARAM_INT(0));
  if (XQAudioSpeechSystem* speech = Speech())
    speech->PlaySpeech(path.c_str(), path.c_str(), 0.0f, static_cast<float>(PARAM_INT(1)));
  return 1;
}

int ZORLogicObject::a_fade_out_audio(XQLogicObject* /*caller*/, XQExprCell* /*params*/) {
  // Music and speech only: the effects keep playing.
  XQAudioSubsystem* systems[] = {Music(), Speech()};
  for (XQAudioSubsystem* system : systems) {
    if (!system) continue;
    // The time is set first because FadeTo takes only the target; here that is silence, 0.28
    // seconds away.
    system->SetFadeToTime(kFadeOutTime);
    system->FadeTo(0.0f);
  }
  return 1;
}

// Plays through the effect manager, which takes the place by name, whereas a_sfx_play looks up the
// coordinates and triggers the node itself. Parameter 0 names the object and 1 the sound; whether
// the place exists is not tested here.
int ZORLogicObject::a_sfx_play_on_object(XQLogicObject* caller, XQExprCell* params) {
  CHECK_PARAM_STR(1);
  if (!IsOn(Switch::kSfx)) return 1;
  const char* resolved = nullptr;
  caller->ResolveName(PARAM_STR(0), resolved);
  if (!resolved) resolved = PARAM_STR(0);
  // The object may name another place to play at.
  std::string position = resolved ? resolved : "";
  const XQNamedDataValue* ptrRecord =
      GetStateVars()->GetVariable(position.c_str(), "sfx_position", XQ_NDT_NO_TYPE_SET);
  // An object "clock" whose "sfx_position" is "shelf" is heard from "shelf"; without the variable,
  // or with "no_position", it is heard from "clock".
  if (ptrRecord) {
    const std::int32_t dataType = ptrRecord->GetType();
    // The lookup names no type, so the type is checked here; should the assertion return, a value
    // that is no string leaves the object's own place in use.
    XQ_ASSERT(dataType == XQ_NDT_STRING);
    const char* objectOrLocationTagString = dataType == XQ_NDT_STRING ? ptrRecord->GetString() : nullptr;
    XQ_ASSERT(objectOrLocationTagString);
    if (objectOrLocationTagString && !XQStringsEqualNoCase(objectOrLocationTagString, "no_position"))
      position = objectOrLocationTagString;
  }
  XQAudioSystem* audio = AudioSystem();
  auto* effects = audio ? dynamic_cast<ZORAudioEffectManager*>(audio->GetEffectManager()) : nullptr;
  if (effects)
    effects->PlayEffectAt(PARAM_STR(1), position.c_str(), PARAM_FLOAT(2), PARAM_FLOAT(3), 0.0f, false);
  return 1;
}

int ZORLogicObject::a_set_reverb(XQLogicObject* caller, XQExprCell* params) {
  ZORLogicObjectAudioReverb* reverb = ReverbOf(caller);
  if (!reverb) return 1;
  XQAudioEnvironment environment;
  for (std::int32_t i = 0; i < XQAudioEnvironment::kCount; ++i) {
    // Value i comes from parameter i. IsInteger decides how the cell is read, and an integer is
    // converted to float before it is stored.
    environment.values[static_cast<std::size_t>(i)] =
        XQAudioEnvironment::IsInteger(i) ? static_cast<float>(PARAM_INT(i)) : PARAM_FLOAT(i);
  }
  // The script gets the reverb object's own result, not a fixed 1.
  return reverb->SetReverbProperties(environment);
}

int ZORLogicObject::a_set_reverb_parameter(XQLogicObject* caller, XQExprCell* params) {
  ZORLogicObjectAudioReverb* reverb = ReverbOf(caller);
  if (!reverb) return 1;
  return reverb->SetReverbParameter(PARAM_INT(0), PARAM_FLOAT(1));
}

int ZORLogicObject::r_run_background_music(XQLogicObject* caller, XQExprCell* /*params*/) {
  // The type number is compared before the typed part is asked for and cast; a caller of another
  // kind ends in the assertion.
  ZORLogicObjectBgm* ptrBgm = caller->GetType() == ZOR_LOBTYPE_BGM
                                  ? dynamic_cast<ZORLogicObjectBgm*>(caller->GetTypedObject())
                                  : nullptr;
  XQ_ASSERT(ptrBgm);
  if (!ptrBgm) return 1;
  return ptrBgm->Run();
}

// NOLINTEND(clang-analyzer-core.NonNullParamChecker, clang-analyzer-core.NullDereference)
