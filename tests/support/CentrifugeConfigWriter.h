#pragma once
// Writes the centrifuge effect's configuration file for tests, seeds and the
// sample game.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/common/QyVector3.h"
#include "engine/effects/QySgJovCentrifuge.h"

/// The text of a configuration, one line per setting in the reader's order:
/// "entity", "area1" to "area3", then "preset0" to "preset24" (each number
/// written so that it reads back exactly). Tests change single lines to
/// write malformed files.
class CentrifugeConfigWriter {
 public:
  explicit CentrifugeConfigWriter(const QyJovCentrifugeConfig& config) : m_config(config) {}

  /// The 29 lines, without line ends.
  std::vector<std::string> Lines() const;
  /// The lines, each ended by `newline`.
  std::string Text(const std::string& newline = "\n") const;
  std::vector<std::uint8_t> Bytes(const std::string& newline = "\n") const;

  /// A configuration of names of its own: preset n places the camera at
  /// (n, 2, -5 - n / 4) looking along +z, with both fields of view 40 + n.
  static QyJovCentrifugeConfig Example();
  /// As `Example`, with views that all look at `focus`: preset n stands
  /// 6 m away across the floor, n twenty-fifths of a turn round it, 3 +
  /// (n mod 3) m above it, upright, with both fields of view 50 + n.
  static QyJovCentrifugeConfig Facing(const QyVector3& focus);
  /// The value of a preset's line: its 16 placement numbers row by row,
  /// then its two fields of view.
  static std::string PresetValue(const QyJovCentrifugePreset& preset);

 private:
  QyJovCentrifugeConfig m_config;
};
