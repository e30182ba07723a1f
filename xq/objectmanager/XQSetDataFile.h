#pragma once
// The camera types of a set's data file and the optional fields they carry.

#include <cstdint>
#include <optional>

class XQSetImage;
struct XQSetCamera;
struct XQSetLight;
struct XQCameraNonTrackerData;

/// What a camera type's record holds: the optional fields present (bit 0 the
/// rail, bit 1 the fixed orientation, bit 2 the orientation limits), the
/// offset of each in the record (0 when absent) and the record's size.
struct XQCameraInfo {
  std::uint32_t flagBits;
  std::uint32_t offsetsByFlagBit[3];
  std::uint32_t size;
};

/// The seven camera types, 0 to 6.
inline constexpr int g_numCameraInfos = 7;
inline constexpr XQCameraInfo g_cameraInfos[g_numCameraInfos] = {
    {0x0, {0, 0, 0}, 0},   {0x2, {0, 20, 0}, 32}, {0x0, {0, 0, 0}, 20},   {0x3, {32, 20, 0}, 40},
    {0x1, {20, 0, 0}, 28}, {0x4, {0, 0, 20}, 52}, {0x5, {20, 0, 28}, 60},
};

/// The camera queries of a loaded set's data (the records are decoded into
/// `XQSetCamera`, whose type the set's check kept within the table).
class XQSetDataFile {
 public:
  /// The field bits of a camera type. A type outside 0..6 fails the
  /// assertion "type>=0&&type<g_numCameraInfos" and gives 0.
  static std::uint32_t GetCameraInfoMask(std::int32_t type);
  /// The offset in the camera's record of the field of `flagBit` (0..2), or
  /// none when its type lacks the field. Asserts the type as above.
  static std::optional<std::uint32_t> FindCameraField(const XQSetCamera& camera, int flagBit);
  /// The typed fields: the rail (guide path, rail path), the fixed
  /// orientation; null or false when the camera's type lacks them.
  static bool FindCameraRail(const XQSetCamera& camera, std::uint32_t& guidePath, std::uint32_t& railPath);
  static const XQCameraNonTrackerData* FindCameraOrientation(const XQSetCamera& camera);
  /// The limits: four switches and four floats, null when absent.
  static const float* FindCameraLimits(const XQSetCamera& camera, const std::uint32_t** switches = nullptr);

  // --- Light records ---
  /// The number of light records of the set (0 without an image).
  static std::uint32_t GetNumberOfLights(const XQSetImage& set);
  /// Light record i in the set's light order (`XQSetImage::LightOrder`),
  /// decoded field by field when the image was taken; null for an index
  /// outside the list.
  static const XQSetLight* GetLight(const XQSetImage& set, std::uint32_t i);
};
