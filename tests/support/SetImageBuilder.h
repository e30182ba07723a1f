#pragma once
// Builds the data image of a set (as `XQSetImage` reads it) for tests,
// benchmarks and fuzz seeds.

#include <cstdint>
#include <string>
#include <vector>

/// A set image with the five lists in order (logic volumes, camera volumes,
/// location tags, paths, camera animations), the offset table right after
/// the 48-byte header and the records after the table.
struct SetImageBuilder {
  struct Volume {
    std::string name;
    std::uint32_t flags = 0;
    /// Camera volumes: the count c before the name hash at +208 + 4c.
    std::uint32_t count = 0;
    /// Logic volumes: up to six planes (normal x, y, z, distance each); the
    /// rest are zero (a zero plane has every point inside).
    std::vector<float> planes = {};
  };
  struct Tag {
    std::string name;
    float x = 0, y = 0, z = 0, pan = 0, tilt = 0, roll = 0;
  };
  struct Named {
    std::string name;
    /// Paths: p (u32 at +0); camera animations: k (u16 at +10).
    std::uint32_t count = 0;
  };

  std::vector<Volume> logicVolumes;
  std::vector<Volume> cameraVolumes;
  std::vector<Tag> tags;
  std::vector<Named> paths;
  std::vector<Named> cameraAnimations;

  /// The image.
  std::vector<std::uint8_t> Build() const;

  /// The six planes of the box from `low` to `high` (x, y, z), facing out.
  static std::vector<float> BoxPlanes(const float (&low)[3], const float (&high)[3]);

  /// Offsets in an image the builder made: the count and first-index words
  /// of list l (0..4) and the offset-table entry of record j (all lists).
  static std::size_t CountAt(std::uint32_t l);
  static std::size_t FirstAt(std::uint32_t l);
  static std::size_t TableEntryAt(std::uint32_t j) { return 48 + 4 * static_cast<std::size_t>(j); }
  static void PutU16(std::vector<std::uint8_t>& image, std::size_t at, std::uint16_t value);
  static void PutU32(std::vector<std::uint8_t>& image, std::size_t at, std::uint32_t value);
  static std::uint32_t GetU32(const std::vector<std::uint8_t>& image, std::size_t at);
};
