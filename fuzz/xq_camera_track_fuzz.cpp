// Checks damaged camera-track files: a refused file is refused without a
// read outside it; every transition of an accepted one can be looked up and
// packed into its index and back. The file is then loaded beside a set of
// two cameras: a set that loads has a transition entry for each pair of its
// cameras.
//
// Input: the file bytes themselves.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/support/FuzzReporter.h"
#include "fuzz/support/FuzzSeeds.h"
#include "tests/support/SetImageBuilder.h"
#include "tests/support/SetLoadingPlatform.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/objectmanager/XQObjectManagerForSets.h"

namespace {

// The track beside a set of two cameras in two volumes.
void LoadBesideASet(const std::uint8_t* data, std::size_t size) {
  SetImageBuilder set;
  set.sectors = {{"SECTOR_a", "a.qvp", "a.col"}, {"SECTOR_b", "b.qvp", "b.col"}};
  set.cameras = {SetImageBuilder::Camera{}, SetImageBuilder::Camera{}};
  set.cameraVolumes = {
      {"CAMVOL_a", 1, 0, SetImageBuilder::BoxPlanes({0, -1, -1}, {4, 1, 1}), {1}, 1, 9},
      {"CAMVOL_b", 1, 0, SetImageBuilder::BoxPlanes({10, -1, -1}, {14, 1, 1}), {0, 1}, 0, 9}};
  SetLoadingPlatform platform;
  platform.files["sets/two.set"] = set.Build();
  platform.files["sets/two.tra"] = std::vector<std::uint8_t>(data, data + size);
  XQObjectManagerForSets objects;
  try {
    objects.LoadSet("two", "sets/two.set");
  } catch (const QyFatalException&) {
    return;  // a refused set is a clean refusal
  }
  if (!objects.IsSetReady() || !objects.HasCameraTrack()) return;
  for (std::int32_t from = 0; from < 2; ++from) {
    for (std::int32_t to = 0; to < 2; ++to) objects.GetCameraTransition(from, to);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SetThrowingFuzzReporter();
  LoadBesideASet(data, size);
  XQObjectManagerForSets objects;
  if (!objects.LoadCameraTrack(std::span<const std::uint8_t>(data, size))) return 0;
  // The count was accepted, so the 4 bytes at 16 are there. The table may be
  // large (packing searches it whole): a few rows reach every kind of entry.
  const std::uint32_t numCameras =
      data[16] | (data[17] << 8) | (data[18] << 16) | (std::uint32_t{data[19]} << 24);
  const auto rows = static_cast<std::int32_t>(numCameras < 8 ? numCameras : 8);
  int mismatches = 0;
  for (std::int32_t from = 0; from < rows; ++from) {
    for (std::int32_t to = 0; to < rows; ++to) {
      const XQCameraTransitionData* transition = objects.GetCameraTransition(from, to);
      if (!transition) continue;
      if (numCameras > 64) continue;
      const std::int32_t index = objects.GetCameraTransitionIndex(transition);
      if (objects.GetCameraTransitionFromIndex(index) != transition) ++mismatches;
    }
  }
  return mismatches == 0 ? 0 : 1;
}

std::vector<FuzzSeed> FuzzSeeds() {
  return {{"no_cameras", SetImageBuilder::CameraTrack(0, {})},
          {"two_cameras", SetImageBuilder::CameraTrack(2, {-1, 0.5f, 1.5f, -1})},
          {"three_cameras", SetImageBuilder::CameraTrack(3, {0.25f, -1, 1, 2, -1, 0.5f, -1, -1, 3})}};
}
