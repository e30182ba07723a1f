#pragma once
// One named piece of streamed audio played by a cue system.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class XQAudioCueSaveState;
class XQAudioEnvelopeEqualPowerCurve;
class XQAudioGainController;
class XQAudioGainEvaluator;
class XQAudioStream;
class XQRendererQy;

/// The states of a cue.
enum XQAudioCueState : std::int32_t {
  XQ_AUDIO_CUE_STOPPED = 0,
  XQ_AUDIO_CUE_FADE_IN = 1,
  XQ_AUDIO_CUE_PRE_PLAY = 2,
  XQ_AUDIO_CUE_PLAYING = 3,
  XQ_AUDIO_CUE_UNPAUSING = 4,
  XQ_AUDIO_CUE_PAUSED = 5,
  XQ_AUDIO_CUE_FADE_OUT = 6,
};

/// A music track of up to four layers, a speech line or a background loop:
/// its stream (checked out by its cue system while it plays), its fade-in
/// and fade-out curves, its state and, for layered music (type 0), the gain
/// evaluators and dampened gain controllers of its layers. Types: 0 layered
/// music, 1 and 2 music, 3 exclusive, 4 speech, 5 and 6 others. Main thread
/// only.
class XQAudioCue {
 public:
  static constexpr std::int32_t MAX_SUBSTREAMS = 4;
  static constexpr std::int32_t MAX_EVALUATORS = 10;
  /// Seconds without progress after which a playing cue fades out.
  static constexpr float kStallTime = 5.0f;

  /// More than 4 layers is the fatal "MLC \"%s\" is said to have %d layers,
  /// but the maximum allowed is %d." (4 are kept when a reporter returns);
  /// 0 counts as 1.
  XQAudioCue(const char* name, const char* fileName, std::int32_t type, std::int32_t playMode,
             std::int32_t layers, XQAudioStream* stream, float fadeInTime);
  /// Stops and forgets the stream, gives back every evaluator.
  ~XQAudioCue();
  XQAudioCue(const XQAudioCue&) = delete;
  XQAudioCue& operator=(const XQAudioCue&) = delete;

  /// Builds the curves (and for type 0 the controllers) of the type.
  void SetType(std::int32_t type, float fadeInTime);
  /// Refused while active ("You can't call SetStream when AudioCue is in the
  /// middle of playing a stream!"); a stream given is told the play mode.
  void SetStream(XQAudioStream* stream);
  XQAudioStream* GetStream() const { return m_stream; }
  /// Asserts "filename".
  void SetFilename(const char* fileName);
  const char* GetFilename() const { return m_fileName.c_str(); }
  const char* GetName() const { return m_name.c_str(); }
  std::int32_t GetNumSubstreams() const { return m_nSubstreams; }
  std::int32_t GetType() const { return m_type; }
  std::int32_t GetPlayMode() const { return m_playMode; }
  std::int32_t GetState() const { return m_state; }
  static const char* GetStateName(std::int32_t state);

  void Play();
  void Pause();
  /// Fades out from `step` seconds into the fade-out curve; gives back the
  /// evaluators at once.
  void Stop(float step);
  /// Stops at once; gives back and forgets the evaluators.
  void StopNow();
  /// Asks the stream to go back to its start.
  void Restart();
  void Update(float dt);
  /// False without a stream; else true unless stopped and the stream silent.
  bool IsActive();
  /// envelope x layer peak x volume x cue gain.
  float GetGain() const { return m_envelopeGain * m_layerPeakGain * m_volume * m_cueGain; }

  /// Puts `evaluator` on layer `layer`: in slot `index` when above 0 (the
  /// one there is given back), else in the first free slot ("Maximum number
  /// of evaluators reached in cue %s, layer %d" when none). An evaluator of a
  /// type the layer already has is given back at once. Asserts the layer
  /// ("substream < m_nSubstreams", "substream >= 0"); a refused layer gives
  /// the evaluator back.
  void AddGainEvaluator(XQAudioGainEvaluator* evaluator, std::int32_t layer, std::int32_t index);
  void SetGainController(std::unique_ptr<XQAudioGainController> controller, std::int32_t layer);
  /// The controller of the layer (null for cues of types other than 0).
  XQAudioGainController* GetGainController(std::int32_t layer);
  bool HasEquivalentEvaluator(std::int32_t layer, XQAudioGainEvaluator* evaluator);
  XQAudioGainEvaluator* GetEvaluator(std::int32_t layer, std::int32_t slot) const;
  /// Enables or disables the evaluators that refer to `name`.
  void SetEvaluatorsEnabled(const char* name, std::int32_t enabled);
  /// Gives back every evaluator and empties the slots.
  void ReleaseEvaluators();
  /// Empties the slots without giving anything back.
  void ClearEvaluators();

  void SetAutoStopTime(float seconds) { m_autoStopTime = seconds; }
  void SetAutoStop(bool on) { m_autoStop = on; }
  void SetVolume(float volume) { m_volume = volume; }
  float GetVolume() const { return m_volume; }
  void SetCueGain(float gain) { m_cueGain = gain; }
  void SetStreamParameter(float value) { m_streamParameter = value; }
  float GetLayerPeakGain() const { return m_layerPeakGain; }
  float GetEnvelopeGain() const { return m_envelopeGain; }
  float GetPlayTime() const { return m_playTime; }
  float GetStallTime() const { return m_stallTime; }
  XQAudioEnvelopeEqualPowerCurve* GetFadeInCurve() const { return m_fadeIn.get(); }
  XQAudioEnvelopeEqualPowerCurve* GetFadeOutCurve() const { return m_fadeOut.get(); }

  /// The cue's name hash and type and its evaluators layer by layer (-1 for
  /// an empty slot, the rest of that record as it was).
  void GetSaveState(XQAudioCueSaveState& state);
  std::int32_t DrawDebug(XQRendererQy* renderer, std::int32_t x, std::int32_t y);

 private:
  bool CheckLayer(std::int32_t layer) const;
  void UpdateLayers(float dt);

  XQAudioStream* m_stream = nullptr;
  std::unique_ptr<XQAudioEnvelopeEqualPowerCurve> m_fadeIn;
  std::unique_ptr<XQAudioEnvelopeEqualPowerCurve> m_fadeOut;
  std::int32_t m_nSubstreams = 1;
  std::array<std::array<XQAudioGainEvaluator*, MAX_EVALUATORS>, MAX_SUBSTREAMS> m_evaluators{};
  std::array<std::unique_ptr<XQAudioGainController>, MAX_SUBSTREAMS> m_controllers;
  std::int32_t m_playMode = 0;
  std::int32_t m_state = XQ_AUDIO_CUE_STOPPED;
  std::int32_t m_type = 0;
  std::string m_name;
  std::string m_fileName;
  float m_layerPeakGain = 1.0f;
  float m_envelopeGain = 0.001f;
  float m_volume = 0.0f;
  float m_streamParameter = 0.0f;
  float m_cueGain = 1.0f;
  float m_autoStopTime = 0.5f;
  float m_playTime = 0.0f;
  bool m_autoStop = false;
  float m_stallTime = 0.0f;
  std::int32_t m_recordedPosition = 0;
};
