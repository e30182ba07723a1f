// Checks damaged set images: a refused image is refused without a read
// outside it; every record of an accepted image can be read whole.
//
// Input: the image bytes themselves.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/support/FuzzSeeds.h"
#include "tests/support/SetImageBuilder.h"
#include "xq/objectmanager/XQSetImage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  XQSetImage image;
  if (image.Load(std::vector<std::uint8_t>(data, data + size)) != nullptr) return 0;
  std::size_t sum = 0;
  for (const XQSetList list : {XQSetList::LogicVolumes, XQSetList::CameraVolumes}) {
    for (std::uint32_t i = 0; i < image.Count(list); ++i) {
      sum += image.Hash(list, i);
      image.SetFlags(list, i, (image.Flags(list, i) & 0xFFFEu) | 1u);
    }
  }
  for (const XQSetList list : {XQSetList::LocationTags, XQSetList::Paths, XQSetList::CameraAnimations}) {
    for (std::uint32_t i = 0; i < image.Count(list); ++i) sum += image.Name(list, i).size();
  }
  for (std::uint32_t i = 0; i < image.Count(XQSetList::LocationTags); ++i) sum += image.TagValue(i, 3) > 0.0f;
  return sum == static_cast<std::size_t>(-1) ? 1 : 0;
}

std::vector<FuzzSeed> FuzzSeeds() {
  SetImageBuilder full;
  full.logicVolumes = {{"LOGICVOL_hall", 1, 0}, {"LOGICVOL_yard", 0, 0}};
  full.cameraVolumes = {{"CAMVOL_hall", 1, 3}};
  full.tags = {{"LOCT_door", 1, 2, 3, 0.5f, 0, 0}, {"LOCT_window"}};
  full.paths = {{"PATH_walk", 2}};
  full.cameraAnimations = {{"CAMERAANIM_pan", 1}};
  SetImageBuilder tagsOnly;
  tagsOnly.tags = {{"LOCT_a"}, {"LOCT_b"}};
  return {
      {"empty_set", SetImageBuilder{}.Build()}, {"full_set", full.Build()}, {"tags_only", tagsOnly.Build()}};
}
