// Each sample set's area around its floor.

#include <cstdint>
#include <string>

#include "engine/core/QyClassId.h"
#include "engine/core/QyNodeBase.h"
#include "tests/support/DataPackageBuilder.h"
#include "tests/support/LittleEndianBytes.h"
#include "tests/support/SampleInstallBuilder.h"

namespace {

constexpr std::uint32_t kShownFlags =
    QY_BASEFLAG_ENABLED | QY_BASEFLAG_ACTIVERENDER | QY_BASEFLAG_ACTIVEUPDATE | QY_BASEFLAG_SHOWN;

}  // namespace

DataPackageBuilder::Chunk SampleInstallBuilder::SceneChunk(const std::string& name) {
  DataPackageBuilder::Chunk scene = DataPackageBuilder::Header(QyMakeTag("QSDH"), name);
  scene.instanceSize = 120;
  scene.baseFlags = kShownFlags;
  // No fog: near and far -1.
  scene.fields.assign(32, 0);
  PutF32(scene.fields, 0, -1.0f);
  PutF32(scene.fields, 4, -1.0f);
  return scene;
}

DataPackageBuilder::Chunk SampleInstallBuilder::AreaChunk(const std::string& name, std::int32_t parent,
                                                          const float (&min)[3], const float (&max)[3]) {
  DataPackageBuilder::Chunk area = DataPackageBuilder::Header(QyMakeTag("QMAH"), name, parent);
  area.instanceSize = 232;
  area.baseFlags = kShownFlags;
  area.fields.assign(232 - 88, 0);
  for (int box = 0; box < 2; ++box) {
    for (int axis = 0; axis < 3; ++axis) {
      PutF32(area.fields, 32 * box + 4 * axis, min[axis]);
      PutF32(area.fields, 32 * box + 16 + 4 * axis, max[axis]);
    }
  }
  PutF32(area.fields, 200 - 88, -1.0f);
  PutF32(area.fields, 204 - 88, -1.0f);
  return area;
}

void SampleInstallBuilder::AddFloorArea(DataPackageBuilder& sector, const std::string& set,
                                        std::int32_t sceneIndex) {
  // The scene (the package's scenes join the window's scene roots). A set's
  // areas share one scene: the camera is placed among the areas of each
  // scene in turn.
  if (sceneIndex < 0) sceneIndex = static_cast<std::int32_t>(sector.Add(SceneChunk(set + "_floor_scene")));
  // The area: no portals. It holds the point a standing model is looked up
  // at (0.1 above its feet) and nothing placed at the floor's height or above
  // the slab, so that the project's lights and effects stay in the default
  // scene.
  sector.Add(AreaChunk(FloorAreaName(set), sceneIndex, kFloorAreaMin, kFloorAreaMax));
}
