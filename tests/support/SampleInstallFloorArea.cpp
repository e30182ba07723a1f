// Each sample set's area around its floor.

#include <cstdint>
#include <string>

#include "engine/core/QyClassId.h"
#include "engine/core/QyNodeBase.h"
#include "tests/support/DataPackageBuilder.h"
#include "tests/support/LittleEndianBytes.h"
#include "tests/support/SampleInstallBuilder.h"

void SampleInstallBuilder::AddFloorArea(DataPackageBuilder& sector, const std::string& set,
                                        std::int32_t sceneIndex) {
  const std::uint32_t flags =
      QY_BASEFLAG_ENABLED | QY_BASEFLAG_ACTIVERENDER | QY_BASEFLAG_ACTIVEUPDATE | QY_BASEFLAG_SHOWN;
  // The scene (the package's scenes join the window's scene roots), without
  // fog: near and far -1. A set's areas share one scene: the camera is
  // placed among the areas of each scene in turn.
  if (sceneIndex < 0) {
    DataPackageBuilder::Chunk scene = DataPackageBuilder::Header(QyMakeTag("QSDH"), set + "_floor_scene");
    scene.instanceSize = 120;
    scene.baseFlags = flags;
    scene.fields.assign(32, 0);
    PutF32(scene.fields, 0, -1.0f);
    PutF32(scene.fields, 4, -1.0f);
    sceneIndex = static_cast<std::int32_t>(sector.Add(scene));
  }
  // The area: its box and its world box alike, no portals. It holds the
  // point a standing model is looked up at (0.1 above its feet) and nothing
  // placed at the floor's height or above the slab, so that the project's
  // lights and effects stay in the default scene.
  DataPackageBuilder::Chunk area =
      DataPackageBuilder::Header(QyMakeTag("QMAH"), FloorAreaName(set), sceneIndex);
  area.instanceSize = 232;
  area.baseFlags = flags;
  area.fields.assign(232 - 88, 0);
  for (int box = 0; box < 2; ++box) {
    for (int axis = 0; axis < 3; ++axis) {
      PutF32(area.fields, 32 * box + 4 * axis, kFloorAreaMin[axis]);
      PutF32(area.fields, 32 * box + 16 + 4 * axis, kFloorAreaMax[axis]);
    }
  }
  PutF32(area.fields, 200 - 88, -1.0f);
  PutF32(area.fields, 204 - 88, -1.0f);
  sector.Add(area);
}
