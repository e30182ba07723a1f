// The sample installation's ambient walk: a second area behind the camera's,
// two ambient light sources that follow the camera's area, and the camera
// animation that takes the camera from one area to the other and back.

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/QyClassId.h"
#include "tests/support/LittleEndianBytes.h"
#include "tests/support/ProjectTestWorld.h"
#include "tests/support/SampleInstallBuilder.h"
#include "tests/support/ScriptAssembler.h"

namespace {

// Offsets in an area header (from its start): the portal array's pointer
// slot and the portal count; each stored portal is four corners of 16 bytes.
constexpr std::uint32_t kPortalSlot = 152;
constexpr std::uint32_t kPortalCount = 160;
constexpr std::size_t kHeaderHead = 88;

// The opening in the wall z = -7 between the two areas, 1 by 1 around the
// line the camera cuts along. Wound so that the normal points into the area
// that holds it: +z for the camera's first area, -z for the one behind.
std::vector<std::uint8_t> WallPortal(bool facingPlusZ) {
  const float x0 = facingPlusZ ? 4.5f : 3.5f;
  const float x1 = facingPlusZ ? 3.5f : 4.5f;
  const float corners[4][3] = {{x0, 2.5f, -7.0f}, {x0, 3.5f, -7.0f}, {x1, 3.5f, -7.0f}, {x1, 2.5f, -7.0f}};
  std::vector<std::uint8_t> bytes(64, 0);
  for (std::size_t c = 0; c < 4; ++c) {
    for (std::size_t axis = 0; axis < 3; ++axis) PutF32(bytes, 16 * c + 4 * axis, corners[c][axis]);
  }
  return bytes;
}

void AddPortal(DataPackageBuilder::Chunk& area, bool facingPlusZ) {
  PutU32(area.fields, kPortalCount - kHeaderHead, 1);
  area.arrays.push_back(DataPackageBuilder::Chunk::Array{kPortalSlot, WallPortal(facingPlusZ), {}, true});
}

std::string Colour(const float (&colour)[3]) {
  char text[64];
  std::snprintf(text, sizeof text, "%f %f %f 1.0", static_cast<double>(colour[0]),
                static_cast<double>(colour[1]), static_cast<double>(colour[2]));
  return text;
}

// An ambient light source (no direction, falloff power 0) at `position`,
// and its instance with one of the area switches set.
std::string AmbientSource(const std::string& name, const float (&position)[3], const float (&colour)[3],
                          const char* areaSwitch) {
  const std::string shown = ProjectElement("QyNodeBase", TextElement("m_uiBaseFlags", "00000181"));
  char at[3][32];
  for (int axis = 0; axis < 3; ++axis)
    std::snprintf(at[axis], sizeof at[axis], "%f", static_cast<double>(position[axis]));
  return ProjectElement(
             "DeQABM:QABO",
             TextElement("Name", name) + shown +
                 ProjectElement("QyDefTransformNode", TextElement("TransX", at[0]) +
                                                          TextElement("TransY", at[1]) +
                                                          TextElement("TransZ", at[2])) +
                 ProjectElement("QyDefAmBXLiteObjectNode", TextElement("Category", "00000002") +
                                                               TextElement("FalloffType", "00000000") +
                                                               TextElement("FalloffPower", "00000000") +
                                                               TextElement("Values", Colour(colour)))) +
         ProjectElement("I-QABM:QABo",
                        TextElement("Name", name + ":0") + TextElement("Definition", name) + shown +
                            ProjectElement("QySgAmBXLiteObjectNode", TextElement(areaSwitch, "00000001")));
}

}  // namespace

SampleInstallBuilder& SampleInstallBuilder::AddAmbientAreaWalk() {
  if (m_ambientProject.empty()) AddAmbient();

  // The sources: the project places each instance in the area around it.
  static constexpr float kNear[3] = {4.0f, 3.0f, -5.5f};
  static constexpr float kFar[3] = {4.0f, 3.0f, -8.5f};
  m_ambientProject +=
      AmbientSource("SampleAmbientNear", kNear, kAmbientNearColour, "DisableOutsideCameraArea");
  m_ambientProject += AmbientSource("SampleAmbientFar", kFar, kAmbientFarColour, "DisableWithArea");
  WriteSectorProject();

  // The second area, in the camera's scene, and the portal both share.
  DataPackageBuilder::Chunk& first = m_sectorChunks.at(1);
  AddPortal(first, true);
  DataPackageBuilder::Chunk behind = first;
  behind.name = kSecondCameraArea;
  behind.arrays.clear();
  for (int box = 0; box < 2; ++box) {
    for (int axis = 0; axis < 3; ++axis) {
      PutF32(behind.fields, 32 * box + 4 * axis, kSecondCameraAreaMin[axis]);
      PutF32(behind.fields, 32 * box + 16 + 4 * axis, kSecondCameraAreaMax[axis]);
    }
  }
  AddPortal(behind, false);
  m_sectorChunks.push_back(behind);

  // Three keys a phase apart, every later one held (the camera stays on the
  // key it leaves, then cuts): start, behind, start; looking along +z.
  using Key = SetImageBuilder::Named::Key;
  static constexpr float kPi = 3.14159265f;
  const Key start{0, kCamera[0], kCamera[1], kCamera[2], 1.0f, kPi, 0.0f, 0.0f};
  Key behindKey{0x7F,
                kAmbientWalkSecondCamera[0],
                kAmbientWalkSecondCamera[1],
                kAmbientWalkSecondCamera[2],
                1.0f,
                kPi,
                0.0f,
                0.0f};
  Key back = start;
  back.hold = 0x7F;
  SetImageBuilder::Named walk;
  walk.name = "CAMERAANIM_SampleAmbientWalk";
  walk.keyRate = 1.0f / kAmbientWalkPhase;
  walk.keys = {start, behindKey, back};
  m_cameraAnimations = {walk};
  AddSet();

  // The chapter plays it ("a_play_camera_animation"), then waits.
  SetChapterScript(
      ScriptAssembler().Op(106).String("SampleAmbientWalk").Call(0x3003, 1).Call(0x1004, 0).Finish());
  return *this;
}
