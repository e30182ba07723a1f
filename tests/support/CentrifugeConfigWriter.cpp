/*
 * Turns a configuration into text in stages: PresetValue formats one preset, Lines adds the keys,
 * and Text and Bytes join the lines. Example and Facing make configurations to feed it, Facing by
 * replacing the views of an Example.
 */
#include "tests/support/CentrifugeConfigWriter.h"

#include <cmath>
#include <cstdio>
#include <numbers>

std::string CentrifugeConfigWriter::PresetValue(const QyJovCentrifugePreset& preset) {
  std::string value;
  const auto put = [&value](float number) {
    char text[32];
    // Nine significant digits are enough to bring any float back unchanged.
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(number));
    if (!value.empty()) value += ' ';
    value += text;
  };
  for (const auto& row : preset.m_mPlacement.m) {
    for (const float number : row) put(number);
  }
  put(preset.m_fHorizFov);
  put(preset.m_fVertFov);
  return value;
}

std::vector<std::string> CentrifugeConfigWriter::Lines() const {
  std::vector<std::string> lines = {"entity = " + m_config.m_strEntity};
  // Areas are numbered from 1 in the file but presets from 0, so only the area index is shifted.
  for (std::size_t i = 0; i < m_config.m_astrAreas.size(); ++i)
    lines.push_back("area" + std::to_string(i + 1) + " = " + m_config.m_astrAreas[i]);
  for (std::size_t n = 0; n < m_config.m_aPresets.size(); ++n)
    lines.push_back("preset" + std::to_string(n) + " = " + PresetValue(m_config.m_aPresets[n]));
  return lines;
}

std::string CentrifugeConfigWriter::Text(const std::string& newline) const {
  std::string text;
  for (const std::string& line : Lines()) text += line + newline;
  return text;
}

std::vector<std::uint8_t> CentrifugeConfigWriter::Bytes(const std::string& newline) const {
  const std::string text = Text(newline);
  return {text.begin(), text.end()};
}

QyJovCentrifugeConfig CentrifugeConfigWriter::Example() {
  QyJovCentrifugeConfig config;
  config.m_strEntity = "QyEntity_Uid_figure:0";
  config.m_astrAreas = {"Centrifuge|Hall", "Centrifuge|Pit", "Centrifuge|Rim"};
  for (std::uint32_t n = 0; n < QyJovCentrifugeConfig::PRESETS; ++n) {
    QyJovCentrifugePreset& preset = config.m_aPresets[n];
    preset.m_mPlacement = QyMatrix44();
    // The position sits in the fourth row: preset 4 stands at (4, 2, -6) with both fields of view
    // 44.
    preset.m_mPlacement.m[3][0] = static_cast<float>(n);
    preset.m_mPlacement.m[3][1] = 2.0f;
    preset.m_mPlacement.m[3][2] = -5.0f - static_cast<float>(n) / 4.0f;
    preset.m_fHorizFov = preset.m_fVertFov = 40.0f + static_cast<float>(n);
  }
  return config;
}

QyJovCentrifugeConfig CentrifugeConfigWriter::Facing(const QyVector3& focus) {
  QyJovCentrifugeConfig config = Example();
  for (std::uint32_t n = 0; n < QyJovCentrifugeConfig::PRESETS; ++n) {
    // Preset 0 stands at focus + (0, 3, -6), and preset 5, a fifth of a turn on, at height 3 + 5
    // mod 3 = 5.
    const float turn = 2.0f * std::numbers::pi_v<float> * static_cast<float>(n) / 25.0f;
    const QyVector3 eye =
        focus + QyVector3(6.0f * std::sin(turn), 3.0f + static_cast<float>(n % 3), -6.0f * std::cos(turn));
    QyVector3 forward = focus - eye;
    forward.Normalise();
    // Rows: right, up, forward (left-handed), then the place.
    QyVector3 right = QyVector3::Cross(QyVector3(0.0f, 1.0f, 0.0f), forward);
    // The eye is 6 away across the floor and at most 5 up, so forward is never vertical and this
    // cross product never zero.
    right.Normalise();
    // Forward and right are perpendicular unit vectors, so their product needs no normalising.
    const QyVector3 up = QyVector3::Cross(forward, right);
    QyJovCentrifugePreset& preset = config.m_aPresets[n];
    const QyVector3 rows[4] = {right, up, forward, eye};
    for (int r = 0; r < 4; ++r) {
      preset.m_mPlacement.m[r][0] = rows[r].x;
      preset.m_mPlacement.m[r][1] = rows[r].y;
      preset.m_mPlacement.m[r][2] = rows[r].z;
      // The last column is 0, 0, 0, 1, as a placement with its position in the fourth row needs.
      preset.m_mPlacement.m[r][3] = r == 3 ? 1.0f : 0.0f;
    }
    preset.m_fHorizFov = preset.m_fVertFov = 50.0f + static_cast<float>(n);
  }
  return config;
}
