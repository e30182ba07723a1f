#pragma once
// The loaded data file of a set, read through bounds-checked offsets.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "xq/maths/XQFrustum.h"
#include "xq/objectmanager/XQCameraAnimationData.h"

/// The lists of records in a set's data.
enum class XQSetList : std::uint32_t { LogicVolumes, CameraVolumes, LocationTags, Paths, CameraAnimations };

/// The image of a set's data file. The header gives five lists (logic
/// volumes, camera volumes, location tags, paths, camera animations) as a
/// u16 count (at 4, 6, 10, 14, 18) and the u16 index of the list's first
/// entry (at 24, 26, 30, 34, 38) in the u32 record offset table at 48; each
/// entry is the offset of a record from the image's start. Little-endian.
///
/// Records, as far as they are read here:
/// - logic volume: six planes (each a normal of 3 floats and a distance) at
///   +0, the flags word at +196 (bit 0: active), the
///   name hash at +200;
/// - camera volume: flags at +196, a u32 count c at +204, the name hash at
///   +208 + 4c;
/// - location tag: position (3 floats) at +0, pan, tilt, roll at +12, +16,
///   +20, the name from +24;
/// - path: a u32 count p at +0, the name at +16 + 28p;
/// - camera animation: the key rate (float) at +4, a u16 count k at +10,
///   the name at +12 + 32k.
///
/// The image is checked whole once, when it is taken: every list inside the
/// offset table, the table inside the image, every record field read here
/// inside the image (the counted forms computed in 64 bits), every name
/// ending inside the image, at most 256 volumes of each kind (the saved
/// games keep no more flags). After that no access can fall outside.
class XQSetImage {
 public:
  /// Most logic volumes and most camera volumes a set may have.
  static constexpr std::uint32_t kMaxVolumes = 256;
  /// Offset of the record offset table.
  static constexpr std::size_t kOffsetTable = 48;

  XQSetImage() = default;
  /// The index points into the bytes: a copy would point into the original's.
  /// A move keeps the bytes where they are.
  XQSetImage(const XQSetImage&) = delete;
  XQSetImage& operator=(const XQSetImage&) = delete;
  XQSetImage(XQSetImage&&) = default;
  XQSetImage& operator=(XQSetImage&&) = default;

  /// Why an image is refused, or null when it is well formed.
  static const char* Check(std::span<const std::uint8_t> bytes);

  /// Takes the bytes when they pass `Check`: null. Otherwise the reason, and
  /// the image keeps what it held.
  const char* Load(std::vector<std::uint8_t> bytes);
  /// Forgets the image.
  void Unload();
  bool IsLoaded() const { return !m_bytes.empty(); }
  std::span<const std::uint8_t> Bytes() const { return m_bytes; }

  /// The number of records of a list (0 without an image).
  std::uint32_t Count(XQSetList list) const;
  /// The offset of record i of the list (i below `Count`).
  std::uint32_t RecordOffset(XQSetList list, std::uint32_t i) const;

  /// The name of a location tag, path or camera animation record.
  std::string_view Name(XQSetList list, std::uint32_t i) const;
  /// The name hash of a logic or camera volume.
  std::uint32_t Hash(XQSetList list, std::uint32_t i) const;
  /// The flags word of a logic or camera volume, and its rewriting.
  std::uint32_t Flags(XQSetList list, std::uint32_t i) const;
  void SetFlags(XQSetList list, std::uint32_t i, std::uint32_t flags);
  /// Float k (0..5: x, y, z, pan, tilt, roll) of a location tag.
  float TagValue(std::uint32_t i, std::uint32_t k) const;
  /// The planes of a logic volume, decoded.
  XQFrustum VolumePlanes(std::uint32_t i) const;
  /// The head of camera animation i, decoded when the image was taken; it
  /// lives as long as the image. Null for an index outside the list.
  const XQCameraAnimationData* CameraAnimation(std::uint32_t i) const;
  /// The index of a camera animation head of this image, or -1.
  std::int32_t CameraAnimationIndex(const XQCameraAnimationData* animData) const;

 private:
  std::uint32_t U32(std::size_t offset) const;
  // Indexes the checked image: each record's offset and its name (tags,
  // paths, camera animations) or name hash (volumes), so lookups walk plain
  // arrays.
  void Index();

  std::vector<std::uint8_t> m_bytes;
  std::array<std::vector<std::uint32_t>, 5> m_offsets;
  std::array<std::vector<std::string_view>, 5> m_names;
  std::array<std::vector<std::uint32_t>, 5> m_hashes;
  std::vector<XQCameraAnimationData> m_cameraAnimations;
};
