#pragma once
// The text file that configures the centrifuge effect of a scene.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/effects/QySgJovCentrifuge.h"

/// Reads the centrifuge's configuration (`QyJovCentrifugeConfig`) from the
/// text the scene's data give it. The layout, one setting a line:
///
///   ; a comment line (also '#'); empty lines are skipped
///   entity  = <name of the character entity>
///   area1   = <name of area 1>            (area2, area3 alike)
///   preset0 = <16 numbers> <hfov> <vfov>  (preset0 to preset24)
///
/// Lines end at a line feed, a carriage return or both; a UTF-8 byte-order
/// mark at the start is skipped. Keys are lower case and compared exactly;
/// blanks and tabs around keys and values are ignored. A name is 1 to
/// `kMaxNameBytes` bytes without control characters. A preset is the
/// default camera's placement, its four rows one after the other (row
/// vectors, translation in the last row), then its horizontal and vertical
/// fields of view in degrees, each above 0 and below 180: 18 decimal
/// numbers separated by blanks or tabs, every one finite. Each of the 29
/// keys must be given exactly once; an unknown key, a line without '=' or
/// a file over `kMaxBytes` is refused. Stateless; any thread.
class QySgJovCentrifugeConfigFile {
 public:
  static constexpr std::size_t kMaxBytes = 64 * 1024;
  static constexpr std::size_t kMaxNameBytes = 255;
  /// Numbers in a preset's value.
  static constexpr std::size_t kPresetValues = 18;

  /// Reads the `size` bytes at `data` (null only with size 0). True with
  /// `config` filled; false with `config` unchanged and `error` saying what
  /// and on which line.
  static bool Read(const std::uint8_t* data, std::size_t size, QyJovCentrifugeConfig& config,
                   std::string& error);
};
