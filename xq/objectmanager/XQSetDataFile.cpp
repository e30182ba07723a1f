/*
 * Answers which optional fields a camera has and hands out its lights in sorted order. The camera
 * queries go through `FindCameraField`, which tests the type's bit mask from the table; the typed
 * getters use its result only as a presence test and then return the already decoded members.
 */
#include "xq/objectmanager/XQSetDataFile.h"

#include "xq/objectmanager/XQSetImage.h"
#include "xq/util/XQFatalError.h"

std::uint32_t XQSetDataFile::GetCameraInfoMask(std::int32_t type) {
  // clang-format off
  XQ_ASSERT(type>=0&&type<g_numCameraInfos);
  // clang-format on
  if (type < 0 || type >= g_numCameraInfos) return 0;
  return g_cameraInfos[type].flagBits;
}

std::optional<std::uint32_t> XQSetDataFile::FindCameraField(const XQSetCamera& camera, int flagBit) {
  const auto type = static_cast<std::int32_t>(camera.sd.type);
  const std::uint32_t mask = GetCameraInfoMask(type);
  // The range test comes before the shift, which is undefined for a negative count. An unknown
  // type has mask 0 and leaves here, before it can index the table; type 3 with bit 0 goes on to
  // offset 32.
  if (flagBit < 0 || flagBit > 2 || (mask & (1u << flagBit)) == 0) return std::nullopt;
  const XQCameraInfo* inf = &g_cameraInfos[type];
  // clang-format off
  XQ_ASSERT(inf->offsetsByFlagBit[flagBit]!=0);
  // clang-format on
  return inf->offsetsByFlagBit[flagBit];
}

bool XQSetDataFile::FindCameraRail(const XQSetCamera& camera, std::uint32_t& guidePath,
                                   std::uint32_t& railPath) {
  // On false both outputs keep the caller's values.
  if (!FindCameraField(camera, 0)) return false;
  guidePath = camera.guidePath;
  railPath = camera.railPath;
  return true;
}

const XQCameraNonTrackerData* XQSetDataFile::FindCameraOrientation(const XQSetCamera& camera) {
  return FindCameraField(camera, 1) ? &camera.orientation : nullptr;
}

const float* XQSetDataFile::FindCameraLimits(const XQSetCamera& camera, const std::uint32_t** switches) {
  if (!FindCameraField(camera, 2)) return nullptr;
  if (switches) *switches = camera.limitSwitches;
  return camera.limits;
}

// --- Light records ---

std::uint32_t XQSetDataFile::GetNumberOfLights(const XQSetImage& set) {
  return static_cast<std::uint32_t>(set.LightOrder().size());
}

const XQSetLight* XQSetDataFile::GetLight(const XQSetImage& set, std::uint32_t i) {
  const std::vector<std::uint32_t>& order = set.LightOrder();
  return i < order.size() ? set.Light(order[i]) : nullptr;
}
