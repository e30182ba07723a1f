// Checks damaged set images: a refused image is refused without a read
// outside it; every record of an accepted image can be read whole.
//
// Input: the image bytes themselves.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/support/FuzzSeeds.h"
#include "tests/support/SetImageBuilder.h"
#include "xq/objectmanager/XQLocationTag.h"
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
  for (std::uint32_t i = 0; i < image.Count(XQSetList::LocationTags); ++i) {
    XQLocationTag tag;
    tag.Set(image, i);
    sum += tag.m_name.size() + (tag.GetTransform().pos.x > 0.0f ? 1 : 0);
  }
  for (std::uint32_t i = 0; i < image.Count(XQSetList::LogicVolumes); ++i)
    sum += image.VolumePlanes(i).ContainsPoint(XQVector3(0.0f, 0.0f, 0.0f)) ? 1 : 0;
  for (std::uint32_t i = 0; i < image.Count(XQSetList::CameraAnimations); ++i) {
    const XQCameraAnimationData* head = image.CameraAnimation(i);
    sum += head->numKeys + static_cast<std::size_t>(image.CameraAnimationIndex(head));
  }
  return sum == static_cast<std::size_t>(-1) ? 1 : 0;
}

std::vector<FuzzSeed> FuzzSeeds() {
  SetImageBuilder full;
  full.logicVolumes = {{"LOGICVOL_hall", 1, 0, SetImageBuilder::BoxPlanes({0, 0, 0}, {1, 1, 1})},
                       {"LOGICVOL_yard", 0, 0}};
  full.cameraVolumes = {{"CAMVOL_hall", 1, 3}};
  full.tags = {{"LOCT_door", 1, 2, 3, 0.5f, 0, 0}, {"LOCT_window"}};
  full.paths = {{"PATH_walk", 2}};
  full.cameraAnimations = {{"CAMERAANIM_pan", 1}};
  SetImageBuilder tagsOnly;
  tagsOnly.tags = {{"LOCT_a"}, {"LOCT_b"}};
  return {
      {"empty_set", SetImageBuilder{}.Build()}, {"full_set", full.Build()}, {"tags_only", tagsOnly.Build()}};
}
