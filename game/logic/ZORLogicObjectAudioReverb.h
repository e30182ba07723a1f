#pragma once
// The typed part of a positioned reverb marker (object type 0x810013).

#include <cstdint>

#include "game/logic/ZORLogicObjectWithPosition.h"

struct XQAudioEnvironment;

/// The typed part of a positioned reverb marker (object type 0x810013): its
/// scripts set the reverb of the audio system. The id of the script process
/// that applied reverb properties last (the reverb owner) starts at -1 and
/// is kept for the whole run.
class ZORLogicObjectAudioReverb : public ZORLogicObjectWithPosition {
 public:
  explicit ZORLogicObjectAudioReverb(XQLogicObject* ptrOwnerLogicObject)
      : ZORLogicObjectWithPosition(ptrOwnerLogicObject) {}

  /// Hands the reverb record (the audio manager's environment) to the audio
  /// manager, unless the reverb is off
  /// (`IsReverbOff`) or this object's process applied the last one. 1.
  std::int32_t SetReverbProperties(const XQAudioEnvironment& properties);
  /// Hands one field to the audio manager, unless the reverb is off; an
  /// index outside 0..11 is fatal ("Reverb parameter index %d is out of
  /// range"). 1.
  std::int32_t SetReverbParameter(std::int32_t index, float value);

  /// The reverb is off while sound effects are off and music is on.
  static bool IsReverbOff(bool sfxOn, bool musicOn) { return !sfxOn && musicOn; }
  /// The process that applied reverb properties last (-1: none yet).
  static std::int32_t GetReverbOwner();

 private:
  // The application's switches (both on without an application).
  static bool IsReverbOffNow();
};
