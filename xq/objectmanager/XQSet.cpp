/*
 * Picks the camera volume for a point, orders a set's lights and draws a volume's sectors.
 * `AssignSectors` runs once on a loaded image, resetting the remembered volume and sorting the
 * light order in three runs. After that `FindCameraVolume` feeds the remembered index back into
 * each search, so the image carries state from one lookup to the next.
 */
#include "xq/objectmanager/XQSet.h"

#include <span>
#include <utility>

#include "xq/objectmanager/XQModel.h"
#include "xq/objectmanager/XQSector.h"
#include "xq/objectmanager/XQSetImage.h"
#include "xq/util/XQFatalError.h"

void XQSet::AssignSectors(XQSetImage& set) {
  set.m_lastCameraVolume = -1;
  const std::uint32_t numberOfLights = set.Count(XQSetList::Lights);
  // Relies on the order already being grouped by type: types 1, 1, 2, 5 give e1 = 2 and e2 = 3.
  // Both ends are found before any sorting moves entries.
  auto runEnd = [&](std::uint32_t from, std::uint32_t type) {
    while (from < numberOfLights && set.Light(set.LightOrder()[from])->type == type) ++from;
    return from;
  };
  const std::uint32_t e1 = runEnd(0, 1);
  const std::uint32_t e2 = runEnd(e1, 2);
  SortLights(set, 0, e1);
  SortLights(set, e1, e2);
  SortLights(set, e2, numberOfLights);
}

std::int32_t XQSet::FindCameraVolumeIndex(const XQSetImage& set, const XQVector3& position,
                                          std::int32_t previousIndex) {
  std::uint32_t inside[kMaxContainingVolumes];
  std::uint32_t numInside = 0;
  const std::span<const XQSetCameraVolume> volumes = set.CameraVolumes();
  for (std::uint32_t i = 0; i < volumes.size(); ++i) {
    if (!volumes[i].Contains(position)) continue;
    if (numInside == kMaxContainingVolumes) {
      XQFatalError(__FILE__, __LINE__,
                   "Inside too many camera volumes at once. Currently in %u; maximum is %u.",
                   kMaxContainingVolumes, kMaxContainingVolumes);
      // Reached only if the fatal report returns; it keeps `inside` from overflowing.
      break;
    }
    inside[numInside++] = i;
  }
  if (numInside == 0) return -1;
  if (numInside == 1) return volumes[inside[0]].IsActive() ? static_cast<std::int32_t>(inside[0]) : -1;

  std::uint32_t kept[kMaxContainingVolumes];
  std::uint32_t numKept = 0;
  for (std::uint32_t a = 0; a < numInside; ++a) {
    const std::uint32_t j = inside[a];
    if (!volumes[j].IsActive()) continue;
    bool overridden = false;
    for (std::uint32_t b = 0; b < numInside && !overridden; ++b) {
      const XQSetCameraVolume& other = volumes[inside[b]];
      // A volume's `precedence` holds the index of the volume it beats. If 2 and 5 both contain
      // the point and 5 has precedence 2, only 5 is kept; two that name each other both drop out.
      overridden = b != a && other.IsActive() && other.precedence == j;
    }
    if (!overridden) kept[numKept++] = j;
  }
  if (numKept == 0) return -1;
  // Staying with the previous volume stops the camera from flipping while a point moves through an
  // overlap.
  if (numKept > 1 && previousIndex != -1) {
    for (std::uint32_t k = 0; k < numKept; ++k) {
      if (static_cast<std::int32_t>(kept[k]) == previousIndex) return previousIndex;
    }
  }
  return static_cast<std::int32_t>(kept[0]);
}

const XQSetCameraVolume* XQSet::FindCameraVolume(XQSetImage& set, const XQVector3& position) {
  const std::int32_t index = FindCameraVolumeIndex(set, position, set.m_lastCameraVolume);
  if (index == -1) return nullptr;
  set.m_lastCameraVolume = index;
  return set.CameraVolume(static_cast<std::uint32_t>(index));
}

void XQSet::SortLights(XQSetImage& set, std::uint32_t first, std::uint32_t end) {
  std::vector<std::uint32_t>& order = set.LightOrder();
  const auto m_numberOfLights = static_cast<std::uint32_t>(order.size());
  auto priority = [&](std::uint32_t k) { return set.Light(order[k])->priority; };
  // Written as a + 1 < end so that an empty range does not wrap below zero. Priorities 1, 3, 2
  // become 3, 1, 2 and then 3, 2, 1.
  for (std::uint32_t a = first; a + 1 < end; ++a) {
    std::int16_t b = priority(a);
    for (std::uint32_t i = a + 1; i < end; ++i) {
      if (b < priority(i)) {
        // clang-format off
        XQ_ASSERT(a < m_numberOfLights);
        XQ_ASSERT(i < m_numberOfLights);
        // clang-format on
        if (a >= m_numberOfLights || i >= m_numberOfLights) return;
        std::swap(order[a], order[i]);
        b = priority(a);
      }
    }
  }
}

void XQSet::RenderSectors(const XQSetCameraVolume& volume, XQSector* sectors, std::size_t numSectors,
                          XQRenderer* renderer, XQSector* onlySector) {
  if (onlySector) {
    if (XQModel* model = onlySector->GetModel()) model->Render(renderer);
    return;
  }
  for (const std::uint32_t sector : volume.sectors) {
    if (sector >= numSectors) continue;
    if (XQModel* model = sectors[sector].GetModel()) model->Render(renderer);
  }
}
