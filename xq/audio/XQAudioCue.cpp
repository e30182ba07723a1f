/*
 * Plays one stream as a cue, with fades and, for type 0, a separate gain per layer. Play, Pause
 * and Stop only set the state and instruct the stream or envelope; Update, called with the elapsed
 * time, carries the cue from state to state as the stream reports its progress. In a type 0 cue
 * each layer's evaluators propose gains, a controller follows the highest, and the envelope and
 * volume scale the result. The cue releases the evaluators and owns the controllers, but it only
 * stops the stream and never deletes it.
 */
#include "xq/audio/XQAudioCue.h"

#include <algorithm>
#include <cstdio>

#include "xq/audio/XQAudioCueSaveState.h"
#include "xq/audio/XQAudioEnvelopeEqualPowerCurve.h"
#include "xq/audio/XQAudioGainControllerDampened.h"
#include "xq/audio/XQAudioGainEvaluator.h"
#include "xq/audio/XQAudioStream.h"
#include "xq/graphics/XQRendererQy.h"
#include "xq/graphics2d/XQColour.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQHashStr.h"

namespace {

// The lower bound for a requested fade-in, and the fixed length of the short fades of types 0 and
// 4.
constexpr float kShortestFade = 0.01f;
// The target of a layer for which no evaluator asks for more.
constexpr float kLayerFloor = 0.001f;
constexpr float kLayeredStartPeak = 0.00001f;

// Indexed directly by state, so the order must follow the XQ_AUDIO_CUE_ values.
constexpr const char* kStateNames[] = {"STOPPED",   "FADE_IN", "PRE_PLAY", "PLAYING",
                                       "UNPAUSING", "PAUSED",  "FADE_OUT"};

}  // namespace

XQAudioCue::XQAudioCue(const char* name, const char* fileName, std::int32_t type, std::int32_t playMode,
                       std::int32_t layers, XQAudioStream* stream, float fadeInTime)
    : m_playMode(playMode), m_type(type), m_name(name ? name : ""), m_fileName(fileName ? fileName : "") {
  if (layers > MAX_SUBSTREAMS) {
    XQFatalError(__FILE__, __LINE__, "MLC \"%s\" is said to have %d layers, but the maximum allowed is %d.",
                 m_fileName.c_str(), layers, MAX_SUBSTREAMS);
    // Keeps later layer indices within the fixed arrays if the error call returns.
    layers = MAX_SUBSTREAMS;
  }
  // Must be set before SetType, which creates a controller for each of these layers when the type
  // is 0. A count of 0 or less becomes one layer.
  m_nSubstreams = layers <= 0 ? 1 : layers;
  SetType(type, fadeInTime);
  SetStream(stream);
}

XQAudioCue::~XQAudioCue() {
  // Stopped at once, without a fade, because no further Update will come to finish one.
  if (m_stream) m_stream->Stop();
  m_stream = nullptr;
  ReleaseEvaluators();
}

const char* XQAudioCue::GetStateName(std::int32_t state) {
  if (state < XQ_AUDIO_CUE_STOPPED || state > XQ_AUDIO_CUE_FADE_OUT) return "";
  return kStateNames[state];
}

// Replaces both envelopes and drops every controller, including those given through
// SetGainController; evaluators stay. fadeInTime matters only for types other than 0 and 4, where
// 0 is raised to 0.01.
void XQAudioCue::SetType(std::int32_t type, float fadeInTime) {
  m_type = type;
  m_fadeIn = std::make_unique<XQAudioEnvelopeEqualPowerCurve>();
  m_fadeIn->SetCurveType(XQAudioEnvelopeEqualPowerCurve::CURVE_RISING_SINE);
  m_fadeIn->SetMaximumGain(0.99f);
  m_fadeOut = std::make_unique<XQAudioEnvelopeEqualPowerCurve>();
  m_fadeOut->SetCurveType(XQAudioEnvelopeEqualPowerCurve::CURVE_FALLING_COSINE);
  m_fadeOut->SetMaximumGain(1.0f);
  m_fadeOut->SetMinimumGain(0.0f);
  for (auto& controller : m_controllers) controller.reset();
  if (type == 0) {
    m_fadeIn->SetDuration(kShortestFade);
    m_fadeOut->SetDuration(1.0f);
    for (std::int32_t layer = 0; layer < m_nSubstreams; ++layer) {
      m_controllers[static_cast<std::size_t>(layer)] = std::make_unique<XQAudioGainControllerDampened>();
    }
  } else if (type == 4) {
    m_fadeIn->SetDuration(kShortestFade);
    m_fadeOut->SetDuration(kShortestFade);
  } else {
    m_fadeIn->SetDuration(std::max(fadeInTime, kShortestFade));
    m_fadeOut->SetDuration(1.0f);
  }
}

// Refused while the cue is active, since the state and the fade belong to the current stream. Null
// detaches the stream.
void XQAudioCue::SetStream(XQAudioStream* stream) {
  if (IsActive()) {
    XQFatalError(__FILE__, __LINE__,
                 "You can't call SetStream when AudioCue is in the middle of playing a stream!");
    return;
  }
  m_stream = stream;
  if (m_stream) m_stream->SetPlayMode(m_playMode);
}

void XQAudioCue::SetFilename(const char* fileName) {
  XQ_ASSERT(fileName);
  if (fileName) m_fileName = fileName;
}

bool XQAudioCue::IsActive() {
  if (!m_stream) {
    XQ_ASSERT(XQ_AUDIO_CUE_STOPPED == m_state);
    return false;
  }
  // Both are asked because the stream may still be playing while the cue's state is STOPPED.
  return m_state != XQ_AUDIO_CUE_STOPPED || m_stream->IsPlaying();
}

// Waits in PRE_PLAY until Update sees that the stream has started, and only then begins the
// fade-in. A paused cue goes through UNPAUSING instead and gets no new fade. During a fade-out the
// call is ignored, so the stop runs to its end.
void XQAudioCue::Play() {
  if (!m_stream || m_state == XQ_AUDIO_CUE_FADE_OUT) return;
  m_stream->Play();
  m_state = m_state == XQ_AUDIO_CUE_PAUSED ? XQ_AUDIO_CUE_UNPAUSING : XQ_AUDIO_CUE_PRE_PLAY;
}

void XQAudioCue::Pause() {
  if (!m_stream) return;
  m_stream->Pause();
  m_state = XQ_AUDIO_CUE_PAUSED;
}

void XQAudioCue::Restart() {
  if (m_stream) m_stream->SetPosition(0);
}

// Normally this only starts the fade; the stream runs on until Update finds the envelope finished.
// The evaluators go immediately, so during the fade the layers head for kLayerFloor, and a later
// Play needs them added again.
void XQAudioCue::Stop(float step) {
  if (!m_stream) return;
  if (m_fadeOut) {
    m_state = XQ_AUDIO_CUE_FADE_OUT;
    m_fadeOut->Start(step);
  } else {
    m_state = XQ_AUDIO_CUE_STOPPED;
    m_stream->Stop();
    m_stallTime = 0.0f;
    m_recordedPosition = 0;
  }
  ReleaseEvaluators();
}

// Ends the cue without a fade. The evaluators are released even when there is no stream.
void XQAudioCue::StopNow() {
  if (m_stream) {
    m_state = XQ_AUDIO_CUE_STOPPED;
    m_stream->Stop();
    m_stallTime = 0.0f;
    m_recordedPosition = 0;
  }
  ReleaseEvaluators();
  ClearEvaluators();
}

void XQAudioCue::Update(float dt) {
  if (m_state == XQ_AUDIO_CUE_PAUSED) return;
  if (!m_stream) {
    XQ_ASSERT(m_stream);
    return;
  }
  // Waiting for the stream to start does not count as a stall.
  if (m_state != XQ_AUDIO_CUE_PRE_PLAY) {
    // The position never moves on from the recorded one for a stream that
    // makes no progress.
    if (m_stream->GetPosition() == m_recordedPosition) {
      m_stallTime += dt;
    } else {
      m_stallTime = 0.0f;
    }
  }
  // Comes before the switch so that the decisions there use the stream's status as of this call.
  m_stream->Update(dt);
  switch (m_state) {
    case XQ_AUDIO_CUE_PRE_PLAY: {
      const std::int32_t status = m_stream->GetStatus();
      if (status == STREAMSTATUS_STOPPED) {
        m_state = XQ_AUDIO_CUE_STOPPED;
      } else if (status == STREAMSTATUS_PLAYING || status == STREAMSTATUS_STARVED) {
        // Stays PLAYING only without a fade-in envelope. Otherwise the envelope is started and
        // read at once, which replaces the gain left by an earlier fade-out.
        m_state = XQ_AUDIO_CUE_PLAYING;
        if (m_fadeIn) {
          m_fadeIn->Start(dt);
          m_envelopeGain = m_fadeIn->GetGain();
          m_state = XQ_AUDIO_CUE_FADE_IN;
        } else {
          m_layerPeakGain = 1.0f;
        }
        if (m_type == 0) m_layerPeakGain = kLayeredStartPeak;
      }
      break;
    }
    case XQ_AUDIO_CUE_FADE_IN:
      m_layerPeakGain = 1.0f;
      // The layers use the envelope gain of the previous Update, as the envelope advances only
      // afterwards. The fade-out has the same order.
      if (m_type == 0) UpdateLayers(dt);
      if (!m_fadeIn) {
        m_state = XQ_AUDIO_CUE_PLAYING;
        break;
      }
      m_fadeIn->Advance(dt);
      m_envelopeGain = m_fadeIn->GetGain();
      if (m_fadeIn->IsFinished()) m_state = XQ_AUDIO_CUE_PLAYING;
      break;
    case XQ_AUDIO_CUE_PLAYING:
      if (m_type == 0) UpdateLayers(dt);
      // Reaching the limit exactly is not enough; the time must pass it. The stop goes through the
      // normal fade.
      if (m_autoStop && m_playTime > m_autoStopTime) {
        Stop(0.0f);
      } else {
        // A stream that has gone inactive and one that has stalled for kStallTime both end the
        // cue.
        if (!m_stream->IsActive()) Stop(0.0f);
        if (m_stallTime >= kStallTime) Stop(0.0f);
      }
      break;
    case XQ_AUDIO_CUE_UNPAUSING:
      // The envelope is not touched here, so its gain stays as it was at the pause.
      if (m_stream->IsActive()) m_state = XQ_AUDIO_CUE_PLAYING;
      break;
    case XQ_AUDIO_CUE_FADE_OUT:
      if (m_type == 0) UpdateLayers(dt);
      if (m_fadeOut) {
        m_fadeOut->Advance(dt);
        m_envelopeGain = m_fadeOut->GetGain();
      }
      // The real end of a faded stop: the counters return to zero so that the next play measures
      // from the start.
      if (!m_fadeOut || m_fadeOut->IsFinished()) {
        m_stream->Stop();
        m_stallTime = 0.0f;
        m_state = XQ_AUDIO_CUE_STOPPED;
        m_playTime = 0.0f;
        m_recordedPosition = 0;
      }
      break;
    default:
      break;
  }
  // Tested after the switch, so a stream that is no longer playing gets no further gain. Play time
  // grows only here, which keeps paused time out of the automatic stop. Type 0 is left out of
  // SetGain because UpdateLayers has set its gains layer by layer.
  if (m_stream->IsPlaying()) {
    m_playTime += dt;
    if (m_type != 0) m_stream->SetGain(GetGain(), -1);
    m_stream->SetParameterA(m_streamParameter);
  }
}

// The highest evaluator wins; gains are not added. Proposals of 0.2 and 0.7 give a target of 0.7.
// If the controller has reached 0.5, with envelope 0.5 and volume 0.8, the layer is set to 0.2.
void XQAudioCue::UpdateLayers(float dt) {
  for (std::int32_t layer = 0; layer < m_nSubstreams; ++layer) {
    float target = kLayerFloor;
    for (XQAudioGainEvaluator* evaluator : m_evaluators[static_cast<std::size_t>(layer)]) {
      if (!evaluator) continue;
      evaluator->Evaluate(dt);
      target = std::max(target, evaluator->GetGain());
    }
    XQAudioGainController* controller = m_controllers[static_cast<std::size_t>(layer)].get();
    // Without a controller the evaluators are still evaluated, but the layer's gain is left alone.
    if (!controller) continue;
    controller->Update(target, dt);
    const float g = controller->GetGain();
    // Here the peak can only rise, up to 1: from 0.00001 a gain of 0.4 lifts it to 0.4, and a peak
    // of 1 stays.
    m_layerPeakGain = std::clamp(std::max(m_layerPeakGain, g), 0.0f, 1.0f);
    m_stream->SetGain(g * m_envelopeGain * m_volume, layer);
  }
}

bool XQAudioCue::CheckLayer(std::int32_t substream) const {
  XQ_ASSERT(substream < m_nSubstreams);
  XQ_ASSERT(substream >= 0);
  // Tests the range again so that callers can refuse a bad layer if execution goes on after the
  // asserts.
  return substream >= 0 && substream < m_nSubstreams;
}

// Takes over the caller's reference: a non-null evaluator is either stored or released, so the
// caller must not release it again. An index above 0 names a slot and replaces what it holds; 0 or
// less means the first free slot.
void XQAudioCue::AddGainEvaluator(XQAudioGainEvaluator* evaluator, std::int32_t layer, std::int32_t index) {
  if (!evaluator) return;
  if (!CheckLayer(layer)) {
    evaluator->Release();
    return;
  }
  auto& slots = m_evaluators[static_cast<std::size_t>(layer)];
  for (XQAudioGainEvaluator* held : slots) {
    // An equivalent evaluator already held stays, and the new one is dropped, even when a slot was
    // named.
    if (held && held->IsOfType(evaluator)) {
      evaluator->Release();
      return;
    }
  }
  if (index > 0) {
    XQ_ASSERT(index < MAX_EVALUATORS);
    if (index >= MAX_EVALUATORS) {
      evaluator->Release();
      return;
    }
    XQAudioGainEvaluator*& slot = slots[static_cast<std::size_t>(index)];
    if (slot) slot->Release();
    slot = evaluator;
    return;
  }
  for (XQAudioGainEvaluator*& slot : slots) {
    if (!slot) {
      slot = evaluator;
      return;
    }
  }
  XQFatalError(__FILE__, __LINE__, "Maximum number of evaluators reached in cue %s, layer %d", m_name.c_str(),
               layer);
  evaluator->Release();
}

// The previous controller is destroyed. Null is accepted and makes UpdateLayers skip the layer's
// gain; with a bad layer the given controller is destroyed on return.
void XQAudioCue::SetGainController(std::unique_ptr<XQAudioGainController> controller, std::int32_t layer) {
  if (!CheckLayer(layer)) return;
  m_controllers[static_cast<std::size_t>(layer)] = std::move(controller);
}

XQAudioGainController* XQAudioCue::GetGainController(std::int32_t layer) {
  if (!CheckLayer(layer)) return nullptr;
  return m_controllers[static_cast<std::size_t>(layer)].get();
}

// Uses the same test as AddGainEvaluator, so true means that adding this evaluator would drop it.
// A bad layer gives false without an assert.
bool XQAudioCue::HasEquivalentEvaluator(std::int32_t layer, XQAudioGainEvaluator* evaluator) {
  if (layer < 0 || layer >= m_nSubstreams || !evaluator) return false;
  for (XQAudioGainEvaluator* held : m_evaluators[static_cast<std::size_t>(layer)]) {
    if (held && held->IsOfType(evaluator)) return true;
  }
  return false;
}

XQAudioGainEvaluator* XQAudioCue::GetEvaluator(std::int32_t layer, std::int32_t slot) const {
  // Checked against the array sizes, not the cue's own layer count, so an unused layer gives null.
  // The cue keeps its reference to the result.
  if (layer < 0 || layer >= MAX_SUBSTREAMS || slot < 0 || slot >= MAX_EVALUATORS) return nullptr;
  return m_evaluators[static_cast<std::size_t>(layer)][static_cast<std::size_t>(slot)];
}

void XQAudioCue::SetEvaluatorsEnabled(const char* name, std::int32_t enabled) {
  for (auto& layer : m_evaluators) {
    for (XQAudioGainEvaluator* evaluator : layer) {
      if (evaluator && evaluator->RefersTo(name)) evaluator->SetEnabled(enabled);
    }
  }
}

void XQAudioCue::ReleaseEvaluators() {
  for (auto& layer : m_evaluators) {
    for (XQAudioGainEvaluator*& evaluator : layer) {
      if (!evaluator) continue;
      XQAudioGainEvaluator* held = evaluator;
      // Emptied before Release, so the cue never holds a pointer it has already given up.
      evaluator = nullptr;
      held->Release();
    }
  }
}

// Forgets the pointers without releasing them, so it must follow ReleaseEvaluators or the
// references are lost.
void XQAudioCue::ClearEvaluators() {
  for (auto& layer : m_evaluators) layer.fill(nullptr);
}

void XQAudioCue::GetSaveState(XQAudioCueSaveState& state) {
  state.nameHash = XQHashStr::Hash(m_name.c_str());
  state.cueType = m_type;
  for (std::size_t layer = 0; layer < m_evaluators.size(); ++layer) {
    for (std::size_t slot = 0; slot < m_evaluators[layer].size(); ++slot) {
      XQAudioGainEvaluatorRecord& record = state.records[layer][slot];
      if (XQAudioGainEvaluator* evaluator = m_evaluators[layer][slot]) {
        evaluator->WriteParameters(record);
      } else {
        // Empty slots are written too, so a reused state keeps no record from an earlier save.
        record.SetType(-1);
      }
    }
  }
}

std::int32_t XQAudioCue::DrawDebug(XQRendererQy* renderer, std::int32_t x, std::int32_t y) {
  // One colour per layer (alpha in the top byte): red, green, blue, yellow.
  static constexpr std::array<std::uint32_t, 4> kLayerColours = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu,
                                                                 0xFFFFFF00u};
  for (std::size_t layer = 0; layer < m_evaluators.size(); ++layer) {
    for (XQAudioGainEvaluator* evaluator : m_evaluators[layer]) {
      if (evaluator) {
        // The colours repeat after four layers: layer 4 would be red again.
        evaluator->DebugDraw(renderer, kLayerColours[layer % kLayerColours.size()],
                             static_cast<std::int32_t>(layer));
      }
    }
  }
  if (renderer) {
    char text[128];
    std::snprintf(text, sizeof text, "%s (%.2f)", GetStateName(m_state), static_cast<double>(GetGain()));
    renderer->DrawText(x, y, XQColour(255, 255, 255, 255), text, 1.0f);
  }
  // Returns y unchanged without a stream; otherwise the stream draws 150 to the right of the text
  // and determines the result.
  if (!m_stream) return y;
  m_stream->PrintStatus(x + 150, y);
  return m_stream->DrawDebug(renderer, x + 150, y);
}
