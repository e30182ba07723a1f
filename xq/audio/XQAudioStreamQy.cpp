/*
 * Plays a stream of up to four layers through the engine's audio nodes, with one definition and
 * one instance per layer. Open builds the nodes and has to come before Play, which otherwise has
 * no layers to start. Play, Stop and Pause drive all layers and set m_state, while Update moves
 * that state on by asking the instances whether they are playing. GetStatus and GetPosition
 * consult only stored values, so without regular updates they would not notice that a sound has
 * started or ended.
 */
#include "xq/audio/XQAudioStreamQy.h"

#include <cstdio>
#include <string>

#include "engine/audio/QyAudioManagerBase.h"
#include "engine/audio/QyDefAudioNode.h"
#include "engine/audio/QySgAudioNode.h"
#include "xq/util/XQFatalError.h"

XQAudioStreamQy::~XQAudioStreamQy() {
  for (Layer& layer : m_layerSlots) {
    if (layer.instance) layer.instance->Detach();
    if (layer.definition) layer.definition->Detach();
    layer.instance = nullptr;
    layer.definition = nullptr;
  }
}

void XQAudioStreamQy::Open(const char* path, std::int32_t /*a*/, std::int32_t /*b*/, std::int32_t /*c*/,
                           std::int32_t layers, std::int32_t category) {
  if (layers > MAX_SUBSTREAMS) {
    XQFatalError(__FILE__, __LINE__, "MLC \"%s\" is said to have %d layers, but the maximum allowed is %d.",
                 path ? path : "", layers, MAX_SUBSTREAMS);
    return;
  }
  if (layers <= 0) layers = 1;
  QyAudioManagerBase* manager = QyAudioManagerBase::Find();
  if (!manager) return;
  const std::string base = path ? path : "";
  SetSubstreamCount(layers);
  m_layers = layers;
  for (std::int32_t i = 0; i < layers; ++i) {
    Layer& layer = m_layerSlots[static_cast<std::size_t>(i)];
    layer.definition = manager->CreateAudioDefinition();
    auto* definition = static_cast<QyDefAudioNode*>(layer.definition.Get());
    if (category >= 0) definition->m_uiCategory = static_cast<std::uint32_t>(category);
    std::string file = base;
    // A single layer uses the path as given, "vo/x.wav" for "vo/x"; two layers use "vo/x_1.wav"
    // and "vo/x_2.wav", numbered from 1.
    if (layers >= 2) file += "_" + std::to_string(i + 1);
    file += ".wav";
    definition->SetAudioFilename(file.c_str());
    definition->SetName(file.c_str());
  }
  // Instances are made in a second pass, when each definition has its category and file name, and
  // get the opening gain before anything plays.
  for (std::int32_t i = 0; i < layers; ++i) {
    Layer& layer = m_layerSlots[static_cast<std::size_t>(i)];
    auto* definition = static_cast<QyDefAudioNode*>(layer.definition.Get());
    definition->CreateInstance(layer.instance, 0, definition->GetAudioFilename(), nullptr);
    if (auto* instance = static_cast<QySgAudioNode*>(layer.instance.Get()))
      instance->SetVolumeMul(GetOpeningGain());
  }
  m_state = STATE_STOPPED;
}

QyDefAudioNode* XQAudioStreamQy::GetLayerDefinition(std::int32_t layer) const {
  if (layer < 0 || layer >= m_layers) return nullptr;
  return static_cast<QyDefAudioNode*>(m_layerSlots[static_cast<std::size_t>(layer)].definition.Get());
}

QySgAudioNode* XQAudioStreamQy::GetLayerInstance(std::int32_t layer) const {
  if (layer < 0 || layer >= m_layers) return nullptr;
  return static_cast<QySgAudioNode*>(m_layerSlots[static_cast<std::size_t>(layer)].instance.Get());
}

bool XQAudioStreamQy::Play() {
  // Resuming from a pause skips the creation of voices. Otherwise all layers get their voice
  // before the loop below starts the first, so a layer without one is found before any of them
  // sounds.
  if (m_state != STATE_PAUSED) {
    for (std::int32_t i = 0; i < m_layers; ++i) {
      QySgAudioNode* instance = GetLayerInstance(i);
      if (!instance || !instance->CreateVoice()) {
        m_state = STATE_STOPPED;
        return false;
      }
    }
    m_state = STATE_STARTING;
  }
  for (std::int32_t i = 0; i < m_layers; ++i) {
    QySgAudioNode* instance = GetLayerInstance(i);
    if (!instance || !instance->Play()) {
      m_state = STATE_STOPPED;
      return false;
    }
  }
  // A resumed stream passes through this state too. Until Update sees all layers playing,
  // GetStatus reports opening and GetPosition gives 0.
  m_state = STATE_STARTING;
  return true;
}

// Ends at the first layer that refuses and leaves m_state alone, so the stopped state is set only
// when every layer has agreed; Pause follows the same rule.
bool XQAudioStreamQy::Stop() {
  for (std::int32_t i = 0; i < m_layers; ++i) {
    QySgAudioNode* instance = GetLayerInstance(i);
    if (!instance || !instance->StopPlaying()) return false;
  }
  m_state = STATE_STOPPED;
  return true;
}

bool XQAudioStreamQy::Pause() {
  for (std::int32_t i = 0; i < m_layers; ++i) {
    QySgAudioNode* instance = GetLayerInstance(i);
    if (!instance || !instance->Pause()) return false;
  }
  m_state = STATE_PAUSED;
  return true;
}

void XQAudioStreamQy::Update(float /*dt*/) {
  if (m_state == STATE_STARTING) {
    // Starting needs every layer to be heard, and the test on m_layers keeps a stream without
    // layers from counting as playing.
    bool all = m_layers > 0;
    for (std::int32_t i = 0; i < m_layers && all; ++i) all = GetLayerInstance(i)->IsPlaying() != 0;
    if (all) m_state = STATE_PLAYING;
  } else if (m_state == STATE_PLAYING || m_state == STATE_PAUSED) {
    // Ending needs every layer to be silent: if one of two layers has finished, the stream goes on
    // until the other has too.
    bool any = false;
    for (std::int32_t i = 0; i < m_layers && !any; ++i) any = GetLayerInstance(i)->IsPlaying() != 0;
    if (!any) m_state = STATE_STOPPED;
  }
}

std::int32_t XQAudioStreamQy::GetPosition() {
  // The position counts calls made while playing, not time or samples: from a counter of 7, three
  // calls give 7, 8 and 9. Reading it while paused does not advance it.
  if (m_state == STATE_PLAYING) return m_position++;
  if (m_state == STATE_PAUSED) return m_position;
  return 0;
}

void XQAudioStreamQy::SetPlayMode(std::int32_t mode) {
  if (mode != PLAY_MODE_LOOPING && mode != PLAY_MODE_ONE_SHOT) {
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)",
                 "mode==PLAY_MODE_LOOPING||mode==PLAY_MODE_ONE_SHOT");
    return;
  }
  for (std::int32_t i = 0; i < m_layers; ++i) {
    if (QyDefAudioNode* definition = GetLayerDefinition(i)) {
      // The loop flag belongs to the definition and is set alike on each layer, so that none loops
      // while another ends.
      definition->SetFlag(QY_AUDIODEFFLAG_PLAYLOOPED, mode == PLAY_MODE_LOOPING);
    }
  }
}

void XQAudioStreamQy::SetGain(float gain, std::int32_t layer) {
  for (std::int32_t i = 0; i < m_layers; ++i) {
    // A negative number reaches all layers, and one at or above the layer count matches none and
    // changes nothing.
    if (layer < 0 || layer == i) GetLayerInstance(i)->SetVolumeMul(gain);
  }
}

std::int32_t XQAudioStreamQy::GetStatus() {
  // Only five of the shared status values can come from here; pausing, starved, stopping and no
  // media have no state of their own.
  switch (m_state) {
    case STATE_STOPPED:
      return STREAMSTATUS_STOPPED;
    case STATE_STARTING:
      return STREAMSTATUS_OPENING;
    case STATE_PLAYING:
      return STREAMSTATUS_PLAYING;
    case STATE_PAUSED:
      return STREAMSTATUS_PAUSED;
    default:
      return NASTREAMSTATUS;
  }
}
