// Checks damaged set images: a refused image is refused without a read
// outside it; every record of an accepted image can be read whole, and an
// image fit to be bound can be bound and walked.
//
// Input: the image bytes themselves.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/support/FuzzReporter.h"
#include "fuzz/support/FuzzSeeds.h"
#include "tests/support/SetImageBuilder.h"
#include "xq/objectmanager/XQLocationTag.h"
#include "xq/objectmanager/XQPolyline.h"
#include "xq/objectmanager/XQSet.h"
#include "xq/objectmanager/XQSetDataFile.h"
#include "xq/objectmanager/XQSetImage.h"

// Each input is loaded as one set image, and an input that Load turns down ends there. Accessors
// that follow an index from one record to another run only once CheckReferences has passed too,
// while the loops after that block read records one by one and run for every loaded image. Nearly
// every value read goes into sum, so that the reads have a use.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SetThrowingFuzzReporter();
  XQSetImage image;
  const std::vector<std::uint8_t> bytes(data, data + size);
  // Load and CheckReferences both return null for success, so a non-null result here is a refusal
  // and a normal end of the run.
  if (image.Load(bytes) != nullptr) return 0;
  std::size_t sum = 0;
  // What a loaded set binds and reads: sectors, cameras and their fields,
  // lights in order, paths as polylines, the camera volume of a point.
  if (XQSetImage::CheckReferences(bytes) == nullptr) {
    XQSet::AssignSectors(image);
    for (std::uint32_t i = 0; i < image.Count(XQSetList::Sectors); ++i) {
      const XQSetSector* sector = image.Sector(i);
      sum += sector->name.size() + sector->modelFile.size() + sector->collisionFile.size();
    }
    for (std::uint32_t i = 0; i < image.Count(XQSetList::Cameras); ++i) {
      std::uint32_t guide = 0;
      std::uint32_t rail = 0;
      // guide and rail hold path indexes only when this returns true. The distance found at the
      // closest point on the rail path is then used as the distance along the guide path.
      if (XQSetDataFile::FindCameraRail(*image.Camera(i), guide, rail)) {
        XQVector3 point;
        float distance = 0;
        ClosestPoint(image.Path(rail), XQVector3(1.0f, 2.0f, 3.0f), point, distance);
        sum += PointAtDistance(image.Path(guide), distance).x > 0.0f ? 1 : 0;
      }
    }
    for (const std::uint32_t light : image.LightOrder()) sum += image.Light(light)->type;
    // m_lastCameraVolume is read only after a hit, since it then holds the index of the volume
    // found. The cast to unsigned relies on that.
    if (XQSet::FindCameraVolume(image, XQVector3(0.5f, 0.5f, 0.5f))) {
      for (const std::uint32_t sector :
           image.CameraVolume(static_cast<std::uint32_t>(image.m_lastCameraVolume))->sectors)
        sum += image.Sector(sector)->name.size();
    }
  }
  // Every path decodes on its first use: each one, whether a camera uses it or not.
  for (std::uint32_t i = 0; i < image.Count(XQSetList::Paths); ++i)
    sum += PointAtDistance(image.Path(i), 1.0f).y > 0.0f ? 1 : 0;
  for (const XQSetList list : {XQSetList::LogicVolumes, XQSetList::CameraVolumes}) {
    for (std::uint32_t i = 0; i < image.Count(list); ++i) {
      sum += image.Hash(list, i);
      // Bits 1 to 15 are kept, bit 0 is set and anything higher is dropped: 0x0006 is written back
      // as 0x0007. This tests writing to the loaded image as well as reading it.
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
    // The record pointer itself is handed back to get its index and its keys, so both lookups must
    // work from a pointer to any accepted record.
    sum += head->numKeys + static_cast<std::size_t>(image.CameraAnimationIndex(head));
    for (const XQCameraAnimationKey& key : image.CameraAnimationKeys(head)) sum += key.holdFlags;
  }
  // The sum is unsigned and may wrap without harm. Comparing it at the end makes the result depend
  // on the reads, so they can't be dropped as unused.
  return sum == static_cast<std::size_t>(-1) ? 1 : 0;
}

std::vector<FuzzSeed> FuzzSeeds() {
  SetImageBuilder full;
  full.logicVolumes = {{"LOGICVOL_hall", 1, 0, SetImageBuilder::BoxPlanes({0, 0, 0}, {1, 1, 1})},
                       {"LOGICVOL_yard", 0, 0}};
  full.cameraVolumes = {{"CAMVOL_hall", 1, 3}};
  full.tags = {{"LOCT_door", 1, 2, 3, 0.5f, 0, 0}, {"LOCT_window"}};
  full.paths = {{"PATH_walk", 2}};
  full.cameraAnimations = {{"CAMERAANIM_pan", 1},
                           {"CAMERAANIM_walk", 0, {}, 2.0f, {{0, 0, 0, 0, 1.0f}, {0x41, 1, 2, 3, 0.5f}}}};
  // Taken as x, y, z triples, the nine floats run (0,0,0), (1,0,0), (1,1,0), a length of 2, so the
  // target's distance of 1.0 falls within the path.
  full.paths = {{"PATH_walk", 0, {0, 0, 0, 1, 0, 0, 1, 1, 0}}};
  full.sectors = {{"SECTOR_a", "a.qvp", "a.col"}, {"SECTOR_b", "b.qvp", "b.col"}};
  // The unit box holds the point (0.5, 0.5, 0.5) that the target looks up, and the sector list {1,
  // 0} needs both sectors added above.
  full.cameraVolumes = {
      {"CAMVOL_hall", 1, 0, SetImageBuilder::BoxPlanes({0, 0, 0}, {1, 1, 1}), {1, 0}, 1, 0}};
  SetImageBuilder::Camera rail;
  rail.type = 6;
  full.cameras = {SetImageBuilder::Camera{}, rail};
  full.lights = {{1, 3}, {2, 1}, {3, 5}};
  SetImageBuilder tagsOnly;
  tagsOnly.tags = {{"LOCT_a"}, {"LOCT_b"}};
  return {{"empty_set", SetImageBuilder{}.Build()},
          {"full_set", full.Build()},
          {"tags_only", tagsOnly.Build()},
          {"minimal_set", SetImageBuilder::Minimal().Build()}};
}
