// The sample's door: a second set of the section and the chapter's passage
// between the two sets.

#include <string>
#include <vector>

#include "engine/common/QyVector3.h"
#include "engine/core/QyClassId.h"
#include "tests/support/CollisionMeshBuilder.h"
#include "tests/support/DataPackageBuilder.h"
#include "tests/support/EntityResourceBuilder.h"
#include "tests/support/MaterialHeaderBuilder.h"
#include "tests/support/SampleInstallBuilder.h"
#include "tests/support/ScriptAssembler.h"
#include "tests/support/SetImageBuilder.h"

namespace {

// The chapter's variables of the passage: whether the player has been away
// from the door since he came in, and the set he is on his way to.
constexpr const char* kArmed = "door_armed";
constexpr const char* kToFirst = "door_to_first";
constexpr const char* kToSecond = "door_to_second";

// "a_set_integer_variable" on the variable `name` of `object`.
ScriptAssembler& SetVariable(ScriptAssembler& code, const char* object, const char* name, float value) {
  return code.Op(106).String(object).Op(106).String(name).Op(101).F32(value).Call(0x101B, 3);
}

ScriptAssembler& SetGlobal(ScriptAssembler& code, const char* name, float value) {
  return SetVariable(code, "global", name, value);
}

// The note that the set the player came into took the camera over.
ScriptAssembler& NoteTheCamera(ScriptAssembler& code, bool taken) {
  return SetVariable(code, SampleInstallBuilder::kPlayer, SampleInstallBuilder::kCameraTakenVariable,
                     taken ? 1.0f : 0.0f);
}

// "a_is_near_location_tag" of the player (his head) and the tag `tag` of
// `set` (no when that set is not the current one); its answer pushed.
ScriptAssembler& NearTheTag(ScriptAssembler& code, const char* tag, const char* set, float distance) {
  return code.Op(106)
      .String("player")
      .Op(106)
      .String(tag)
      .Op(106)
      .String(set)
      .Op(101)
      .F32(distance)
      .Call(0x3008, 4)
      .Op(107);
}

// The same of the doorway of `set`.
ScriptAssembler& NearTheDoor(ScriptAssembler& code, const char* set, float distance) {
  return NearTheTag(code, SampleInstallBuilder::kDoorWayTag, set, distance);
}

// The player just come into `set` through the door (the variable `coming`
// set): he is put at its door until his head is seen in the doorway (his
// head's place follows his body's in the next frame); then the door waits
// for him to step away. A set whose scene drives the camera itself takes
// it over from the set's camera as he comes in ("a_set_camera_override"),
// and the player notes it.
void Arrive(ScriptAssembler& code, const char* coming, const char* set, const std::string& next,
            bool takesTheCamera = false) {
  const std::string here = next + "_here";
  code.Op(103).VarRef("global", coming).Branch(137, next);
  // Far enough to hold anywhere on the floor: a test of the current set.
  NearTheDoor(code, set, 1000.0f).Branch(137, next);
  if (takesTheCamera) NoteTheCamera(code.Call(0x3026, 0), true);
  NearTheDoor(code, set, 1.0f).Branch(136, here);
  code.Op(106).String("player").Op(106).String(SampleInstallBuilder::kDoorTag).Call(0x3005, 2).Op(142);
  code.Label(here);
  SetGlobal(code, coming, 0.0f);
  SetGlobal(code, kArmed, 0.0f);
  code.Op(142).Label(next);
}

// The player in `set` while his note says the camera is taken, however he
// came there (through a door, by another script's set change or from a
// command file): on this turn of his arrival the set's camera has it back
// ("a_clear_camera_overrides").
void TakeTheCameraBack(ScriptAssembler& code, const char* set, const std::string& next) {
  NearTheDoor(code, set, 1000.0f).Branch(137, next);
  code.Op(103)
      .VarRef(SampleInstallBuilder::kPlayer, SampleInstallBuilder::kCameraTakenVariable)
      .Branch(137, next);
  NoteTheCamera(code.Call(0x3002, 0), false);
  code.Label(next);
}

// Off to `to` ("a_go_to_section_chapter_set_1"); the turn ends.
void GoTo(ScriptAssembler& code, const char* to) {
  code.Op(106)
      .String(SampleInstallBuilder::kSection)
      .Op(106)
      .String(SampleInstallBuilder::kChapter)
      .Op(106)
      .String(to)
      .Call(0x3009, 3)
      .Op(142);
}

// The player at the door of `from`: off to `to`, noting where he goes in
// `going`. A set that took the camera over gives it back to the sets'
// cameras as he leaves ("a_clear_camera_overrides").
void Pass(ScriptAssembler& code, const char* from, const char* to, const char* going, const std::string& next,
          bool tookTheCamera = false) {
  NearTheDoor(code, from, 0.5f).Branch(137, next);
  SetGlobal(code, kArmed, 0.0f);
  SetGlobal(code, going, 1.0f);
  if (tookTheCamera) NoteTheCamera(code.Call(0x3002, 0), false);
  GoTo(code, to);
  code.Label(next);
}

DataPackageBuilder::Chunk FloorMaterial(std::uint32_t rgb) {
  const auto channel = [rgb](int shift) { return static_cast<float>((rgb >> shift) & 0xFFu) / 255.0f; };
  DataPackageBuilder::Chunk chunk = MaterialChunk(
      SampleInstallBuilder::kPlainMaterialKey, QyVector4(channel(16), channel(8), channel(0), 1.0f), {}, 0);
  chunk.name = "Mat|floor";
  return chunk;
}

}  // namespace

SampleInstallBuilder& SampleInstallBuilder::AddDoor() {
  m_door = true;
  if (!m_centrifugeChunks.empty()) AddCameraTakenVariable();
  PlacedObject door;
  door.name = kDoorTag;
  door.x = kDoor[0];
  door.z = kDoor[2];
  m_tags.push_back(door);
  door.name = kDoorWayTag;
  door.y = kDoorWayHeight;
  m_tags.push_back(door);
  AddSectionLogic();
  AddSet();
  AddSecondSet();
  WriteDoorScript();
  return *this;
}

void SampleInstallBuilder::WriteDoorScript() {
  // With the centrifuge, its scene drives the second set's camera.
  const bool centrifuge = !m_centrifugeChunks.empty();
  // Each turn of the chapter's event manager ends in a restart.
  ScriptAssembler code;
  if (centrifuge) TakeTheCameraBack(code, kSet, "camera_not_taken");
  Arrive(code, kToSecond, kSecondSet, "not_in_second", centrifuge);
  Arrive(code, kToFirst, kSet, "not_in_first");
  if (centrifuge) {
    // The hatch: straight to the first set, the camera kept and the first
    // set's door closed until he has stepped away from it.
    NearTheTag(code, kHatchWayTag, kSecondSet, 0.5f).Branch(137, "not_at_hatch");
    SetGlobal(code, kArmed, 0.0f);
    GoTo(code, kSet);
    code.Label("not_at_hatch");
  }
  // A metre or more from the door of the current set: it opens to him.
  NearTheDoor(code, kSet, 1.0f).Branch(136, "near");
  NearTheDoor(code, kSecondSet, 1.0f).Branch(136, "near");
  SetGlobal(code, kArmed, 1.0f);
  code.Op(142).Label("near");
  code.Op(103).VarRef("global", kArmed).Branch(137, "end");
  Pass(code, kSet, kSecondSet, kToSecond, "not_at_first");
  Pass(code, kSecondSet, kSet, kToFirst, "not_at_second", centrifuge);
  code.Label("end").Op(142);
  SetChapterScript(code.Finish());
}

void SampleInstallBuilder::AddSecondSet() {
  const std::string folder = std::string("data/") + kSection + "/graphics/sets/" + kSecondSet + "/";
  SetImageBuilder set = SetImageBuilder::Minimal();
  set.tags.push_back({std::string("LOCT_") + kDoorTag, kSecondSetDoor[0], kSecondSetDoor[1],
                      kSecondSetDoor[2], 0.0f, 0.0f, 0.0f});
  set.tags.push_back({std::string("LOCT_") + kDoorWayTag, kSecondSetDoor[0], kDoorWayHeight,
                      kSecondSetDoor[2], 0.0f, 0.0f, 0.0f});
  if (!m_centrifugeChunks.empty()) {
    set.tags.push_back({std::string("LOCT_") + kHatchWayTag, kCentrifugeHatch[0], kDoorWayHeight,
                        kCentrifugeHatch[2], 0.0f, 0.0f, 0.0f});
  }
  set.cameras[0].x = kCamera[0];
  set.cameras[0].y = kCamera[1];
  set.cameras[0].z = kCamera[2];
  SetImageBuilder::Light light;
  light.x = 4.0f, light.y = 3.0f, light.z = 4.0f, light.colour = 0xFF80C0FFu, light.range = 10.0f;
  set.lights = {light};
  AddDataFile("./" + folder + kSecondSet + ".set", set.Build());

  // The sector: the floor, in a colour of its own, and its navigation mesh.
  DataPackageBuilder sector;
  DataPackageBuilder::Chunk floor = DrawnEntityHeaderChunk("QyEntity_Uid_SECTOR_0");
  const auto side = static_cast<float>(kFloorCells);
  floor.resource = EntityResourceBuilder::Quad({QyVector3(0.0f, 0.0f, 0.0f), QyVector3(0.0f, 0.0f, side),
                                                QyVector3(side, 0.0f, side), QyVector3(side, 0.0f, 0.0f)},
                                               QyVector3(0.0f, 1.0f, 0.0f), 0);
  sector.Add(FloorMaterial(kSecondFloorColour));
  sector.Add(floor);
  DataPackageBuilder::Chunk nav = DataPackageBuilder::Header(QyMakeTag("QNDH"), "SECTOR_0/Nav", 1);
  nav.instanceSize = 96;
  nav.fields.assign(8, 0);
  nav.resource = CollisionMeshBuilder::Grid(kFloorCells, kFloorCells).NavMesh({0, 0, 0, 0}).Build();
  const auto first = static_cast<std::int32_t>(sector.Add(nav) + 1);
  for (DataPackageBuilder::Chunk chunk : m_centrifugeChunks) {
    if (chunk.parentIndex >= 0) chunk.parentIndex += first;
    sector.Add(chunk);
  }
  AddFloorArea(sector, kSecondSet);
  AddPackage(folder + "sector0", sector.Build());
}

void SampleInstallBuilder::AddCameraTakenVariable() {
  const std::string declared = std::string("\tI:\t") + kCameraTakenVariable + " = 0\r\n";
  for (PlacedObject& placed : m_placed) {
    if (placed.name == kPlayer && placed.variables.find(declared) == std::string::npos)
      placed.variables += declared;
  }
}
