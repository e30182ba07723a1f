/*
 * Keeps lights in a fixed array of which the first m_count are in use, and records the calls
 * beside it. Adding a light looks up its record first, then renews the held light or appends a new
 * one. FindLight leaves its answer in a small cache that the following AddLight can reuse.
 */
#include "tests/support/RecordingLightReceiver.h"

RecordingLightReceiver::RecordingLightReceiver(std::size_t capacity)
    : live(capacity, true), m_lights(capacity) {
  // The default capacity of 64 gives room for 256 entries in each of these two lists.
  added.reserve(4 * capacity);
  offered.reserve(4 * capacity);
  taken.reserve(capacity);
  dropped.reserve(capacity);
}

void RecordingLightReceiver::AddLight(const XQLightDefinitionForSets& light) {
  added.push_back(
      {light.GetRecord(), light.GetIntensity(), light.GetPosition(), light.GetAngleX(), light.GetAngleY()});
  // A cached index of -1 counts as an answer too and leads to an append without a second search.
  const std::int32_t held =
      m_lastRecord && m_lastRecord == light.GetRecord() ? m_lastIndex : FindLight(light);
  if (held >= 0) {
    XQLightDefinitionForSets& kept = m_lights[static_cast<std::size_t>(held)];
    // CopyFromDefinition may overwrite the fade level, so it is saved and put back.
    const float fade = kept.GetFadeLevel();
    kept.CopyFromDefinition(light);
    kept.SetFadeLevel(fade);
    return;
  }
  // When full, the light is dropped, though `added` already shows the call.
  if (m_count >= m_lights.size()) return;
  m_lights[m_count].CopyFromDefinition(light);
  m_lights[m_count].SetFadeLevel(1.0f);
  ++m_count;
  // The cached -1 is now out of date, as the light has just been stored.
  m_lastRecord = nullptr;
}

bool RecordingLightReceiver::AcceptNewLight(const XQLightDefinitionForSets& light) {
  offered.push_back(light.GetRecord());
  return accept;
}

const XQLightDefinitionForSets* RecordingLightReceiver::GetFirstLight() {
  m_cursor = 0;
  return m_count > 0 ? &m_lights[0] : nullptr;
}

const XQLightDefinitionForSets* RecordingLightReceiver::GetNextLight() {
  ++m_cursor;
  return m_cursor < m_count ? &m_lights[m_cursor] : nullptr;
}

void RecordingLightReceiver::ClearLights() {
  ++clears;
  m_count = 0;
  m_lastRecord = nullptr;
}

bool RecordingLightReceiver::IsLightLive(std::int32_t index) {
  // Checked against the size of `live`, not the number of held lights.
  return index >= 0 && static_cast<std::size_t>(index) < live.size() && live[static_cast<std::size_t>(index)];
}

std::int32_t RecordingLightReceiver::FindLight(const XQLightDefinitionForSets& light) {
  m_lastRecord = light.GetRecord();
  m_lastIndex = -1;
  for (std::size_t i = 0; i < m_count; ++i) {
    if (m_lights[i].IsSameRecord(light)) {
      m_lastIndex = static_cast<std::int32_t>(i);
      break;
    }
  }
  return m_lastIndex;
}

void RecordingLightReceiver::ClearRecords() {
  added.clear();
  offered.clear();
  taken.clear();
  dropped.clear();
  clears = 0;
}
