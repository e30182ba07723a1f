#pragma once
// The operations of a loaded set: the camera volume under a point and the
// order of its lights.

#include <cstddef>
#include <cstdint>

#include "xq/maths/XQVector3.h"

class XQRenderer;
class XQSector;
class XQSetImage;
struct XQSetCameraVolume;

/// Operations on a loaded set's image.
class XQSet {
 public:
  /// Most camera volumes a point may be inside at once.
  static constexpr std::uint32_t kMaxContainingVolumes = 16;

  /// Prepares a freshly loaded image for use: no camera volume found yet,
  /// then the lights in their order (`SortLights` over the run of ambient
  /// lights from the first, the run of directional lights after it, and
  /// the rest). The sectors, the paths and the name hashes are bound when
  /// the image is taken.
  static void AssignSectors(XQSetImage& set);

  /// The index of the camera volume for a point, -1 for none: among the
  /// volumes containing it (a seventeenth is fatal "Inside too many camera
  /// volumes at once. Currently in %u; maximum is %u." and ignored), the
  /// active ones that no other containing active volume takes precedence
  /// over; of several, the one at `previousIndex` when it is among them,
  /// else the first.
  static std::int32_t FindCameraVolumeIndex(const XQSetImage& set, const XQVector3& position,
                                            std::int32_t previousIndex);
  /// The camera volume for a point, from the volume found last; null for
  /// none (the one found last is then kept).
  static const XQSetCameraVolume* FindCameraVolume(XQSetImage& set, const XQVector3& position);

  /// Orders the lights [first, end) of the set's light order by descending
  /// priority (a selection by swaps; equal priorities keep no fixed order).
  static void SortLights(XQSetImage& set, std::uint32_t first, std::uint32_t end);

  /// Draws the models of a camera volume's sectors with `renderer`, in the
  /// volume's list order (indices into `sectors`, `numSectors` of them; an
  /// index beyond them is passed over), or only `onlySector`'s when one is
  /// given. Sectors without a model draw nothing.
  static void RenderSectors(const XQSetCameraVolume& volume, XQSector* sectors, std::size_t numSectors,
                            XQRenderer* renderer, XQSector* onlySector = nullptr);
};
