#pragma once
// The loaded data file of a set, read through bounds-checked offsets.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "xq/camera/XQCameraNonTrackerData.h"
#include "xq/camera/XQCameraStdData.h"
#include "xq/maths/XQFrustum.h"
#include "xq/objectmanager/XQCameraAnimationData.h"
#include "xq/objectmanager/XQPolyline.h"

/// The lists of records in a set's data.
enum class XQSetList : std::uint32_t {
  LogicVolumes,
  CameraVolumes,
  LocationTags,
  Paths,
  CameraAnimations,
  Sectors,
  Cameras,
  Lights,
  Grids,
};

/// A camera volume of the set, decoded: six planes (normal and distance; a
/// point p is inside when normal . p + distance <= 0 for all six), the index
/// of the volume it takes precedence over, the camera used in it and the
/// sectors seen from it (indices in the sector list).
struct XQSetCameraVolume {
  float planes[6][4] = {};
  std::uint32_t precedence = 0;
  std::uint32_t flags = 0;
  std::uint32_t camera = 0;
  std::vector<std::uint32_t> sectors;

  bool IsActive() const { return (flags & 1u) != 0; }
  bool Contains(const XQVector3& p) const {
    for (const auto& plane : planes) {
      if (plane[0] * p.x + plane[1] * p.y + plane[2] * p.z + plane[3] > 0.0f) return false;
    }
    return true;
  }
};

/// A sector of the set: its name, model file and collision file.
struct XQSetSector {
  std::string_view name;
  std::string_view modelFile;
  std::string_view collisionFile;
};

/// A camera of the set, decoded from its record: the standard part and the
/// optional fields its type has (`XQSetDataFile::GetCameraInfoMask`). The
/// orientation is as stored (a, b, c); the camera's pan is a - pi, its tilt
/// -b, its roll c.
struct XQSetCamera {
  XQCameraStdData sd;
  std::uint32_t fieldMask = 0;
  /// Bit 0: the guide path and the rail path (indices in the path list).
  std::uint16_t guidePath = 0;
  std::uint16_t railPath = 0;
  /// Bit 1: the fixed orientation.
  XQCameraNonTrackerData orientation;
  /// Bit 2: the four limit switches (pan when the first or the second is
  /// non-zero, tilt when the third or the fourth is), then pan low, pan high,
  /// tilt low, tilt high.
  std::uint32_t limitSwitches[4] = {};
  float limits[4] = {};
};

/// A light of the set (60-byte record).
struct XQSetLight {
  std::uint32_t type = 0;  ///< 1 ambient, 2 directional, 3 point, 4 spot
  XQVector3 position{0.0f, 0.0f, 0.0f};
  float angles[3] = {};
  std::uint32_t colour = 0;
  float intensity = 0.0f;
  float coneAngle = 0.0f;
  float penumbra = 0.0f;
  float spotParameter = 0.0f;
  float range = 0.0f;
  std::int16_t priority = 0;
  std::int16_t excluded = 0;
  std::uint32_t decayRate = 0;
};

/// The image of a set's data file. The 48-byte header holds the version (u32
/// at 0, 4 for a set) and nine lists as a u16 count (at 4, 6, 8, 10, 12, 14,
/// 16, 18, 20: logic volumes, camera volumes, sectors, location tags,
/// cameras, paths, lights, camera animations, box-puzzle grids) and the u16
/// index of the list's first entry (at 24 .. 40, same order) in the u32
/// record offset table at 48; each entry is the offset of a record from the
/// image's start. Entry 1 is no record's (the loaded image remembered the
/// last camera volume there; here `FindCameraVolume` keeps it). Little-endian.
///
/// Records, as far as they are read here:
/// - logic volume: six planes (each a normal of 3 floats and a distance) at
///   +0, the flags word at +196 (bit 0: active), the name hash at +200;
/// - camera volume: six planes at +0, the volume it takes precedence over at
///   +192, flags at +196, its camera at +200, a u32 count c at +204, c sector
///   indices from +208, the name hash at +208 + 4c;
/// - sector: u32 offsets from the record of its name (+4), model file (+8)
///   and collision file (+12), each a text;
/// - location tag: position (3 floats) at +0, pan, tilt, roll at +12, +16,
///   +20, the name from +24;
/// - camera: type (0..6) at +0, position at +4, field of view at +16, then
///   the type's optional fields (`XQSetDataFile`);
/// - path: a u32 count p at +0, the total length at +4, p segments of 28
///   bytes from +16, the name at +16 + 28p;
/// - light: 60 bytes;
/// - camera animation: the key rate (float) at +4, a u16 count k at +10,
///   the name at +12 + 32k;
/// - box-puzzle grid: read by the game, not here.
///
/// The image is checked whole once, when it is taken: every list inside the
/// offset table, the table inside the image, every record field read here
/// inside the image (the counted forms computed in 64 bits), every name
/// ending inside the image, every camera of a known type, at most 256
/// volumes of each kind (the saved games keep no more flags). After that no
/// access can fall outside. `CheckReferences` adds what binding a loaded set
/// needs: indices inside their lists and at least one camera volume.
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
  /// Why a well-formed image (one `Check` accepted) cannot be bound as a
  /// loaded set, or null: a camera volume's sector or camera, or a camera's
  /// path, beyond its list; or no camera volume at all.
  static const char* CheckReferences(std::span<const std::uint8_t> bytes);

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
  /// The keys of a camera animation head of this image (decoded when the
  /// image was taken, as many as its count says); empty for any other head.
  std::span<const XQCameraAnimationKey> CameraAnimationKeys(const XQCameraAnimationData* animData) const;

  /// The version word (4 for a set).
  std::uint32_t Version() const { return U32(0); }
  /// Decoded records, in list order; null for an index outside the list.
  const XQSetCameraVolume* CameraVolume(std::uint32_t i) const;
  /// Every camera volume, in list order.
  std::span<const XQSetCameraVolume> CameraVolumes() const { return m_cameraVolumes; }
  const XQSetSector* Sector(std::uint32_t i) const;
  const XQSetCamera* Camera(std::uint32_t i) const;
  const XQSetLight* Light(std::uint32_t i) const;
  /// The polyline of path i (its segments live as long as the image); an
  /// empty polyline for an index outside the list. A path's segments are
  /// decoded on its first use (the check proved them inside the image), so
  /// a set with many paths loads without decoding those it never uses; the
  /// first use of a path writes to the image, so an image whose paths are
  /// read from more than one thread must have them read once first.
  XQPolyline Path(std::uint32_t i) const;
  /// The order of the lights: entry k is the index of the light the light
  /// manager takes k-th (`XQSet::SortLights` reorders it; in list order
  /// when the image is taken).
  std::vector<std::uint32_t>& LightOrder() { return m_lightOrder; }
  const std::vector<std::uint32_t>& LightOrder() const { return m_lightOrder; }
  /// The index of the camera volume found last (`XQSet::FindCameraVolume`),
  /// -1 when none.
  std::int32_t m_lastCameraVolume = -1;

 private:
  std::uint32_t U32(std::size_t offset) const;
  // Indexes the checked image: each record's offset and its name (tags,
  // paths, camera animations) or name hash (volumes), so lookups walk plain
  // arrays.
  void Index();

  // Decodes the records of the lists that have a form of their own.
  void Decode();

  std::vector<std::uint8_t> m_bytes;
  std::array<std::vector<std::uint32_t>, 9> m_offsets;
  std::array<std::vector<std::string_view>, 9> m_names;
  std::array<std::vector<std::uint32_t>, 9> m_hashes;
  std::vector<XQCameraAnimationData> m_cameraAnimations;
  std::vector<std::vector<XQCameraAnimationKey>> m_cameraAnimationKeys;
  std::vector<XQSetCameraVolume> m_cameraVolumes;
  std::vector<XQSetSector> m_sectors;
  std::vector<XQSetCamera> m_cameras;
  std::vector<XQSetLight> m_lights;
  std::vector<std::uint32_t> m_lightOrder;
  /// A path record and, once it was asked for, its decoded segments.
  struct PathHead {
    std::uint32_t at = 0;
    std::uint32_t count = 0;
    float totalLength = 0.0f;
    bool decoded = false;
    std::vector<XQPolylineSegment> segments;
  };
  mutable std::vector<PathHead> m_paths;
};
