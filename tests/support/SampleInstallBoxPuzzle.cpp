// The sample's box puzzle as the player meets it: the wooden crate the set's
// grid places, a cube whose sides the hero takes hold of, and the hero's
// animations at a box.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/QyClassId.h"
#include "game/characters/ZORObjectAnimatorActorAgile.h"
#include "game/objectmanager/ZORObjectManagerForSets.h"
#include "tests/support/AnimStreamBuilder.h"
#include "tests/support/CollisionMeshBuilder.h"
#include "tests/support/DataPackageBuilder.h"
#include "tests/support/EntityResourceBuilder.h"
#include "tests/support/LittleEndianBytes.h"
#include "tests/support/MaterialHeaderBuilder.h"
#include "tests/support/SampleInstallBuilder.h"

namespace {

// The box model the grid's definition names (its first model), found by
// the file's name; the loader finds its entity by that name too.
constexpr const char* kBoxModelPath = "data/global/graphics/objects/box_0_wooden_crate/box_0_wooden_crate";
constexpr const char* kBoxEntity = "QyEntity_Uid_box_0_wooden_crate";
// Drawn in a colour the set shows already, the fan's: pictures of the set
// hold no other, and the hero and the crate card are found by theirs.
constexpr std::uint32_t kBoxColour = SampleInstallBuilder::kPlaced[2].colour;
// The markup of a surface the player takes hold of, and the collision
// groups of a body that collides and is picked.
constexpr std::uint32_t kGrabMarkup = 0x4000u;
constexpr std::uint32_t kBodyGroups = 0xF0000u;
// The skeleton's channel the hero's animations move: the left upper leg,
// kept where the bind pose has it below the hip.
constexpr std::uint16_t kLegChannel = 7;
constexpr float kLegFromHip[3] = {-0.2f, -0.1f, 0.0f};
// The hero's reference bone (the look bone, below the head), whose travel
// over an animation moves him when it ends, and the bone that carries a
// box (below the hip), which a held box follows; each where the bind pose
// has it below its parent.
constexpr std::uint16_t kLookChannel = 3;
constexpr float kLookFromHead[3] = {0.0f, 0.05f, 0.2f};
constexpr std::uint16_t kHandsChannel = 10;
constexpr float kHandsFromHip[3] = {0.0f, 0.0f, 0.3f};
// How long each box animation plays: a push or a pull moves the box one
// cell over it.
constexpr float kBoxAnimationSeconds = 0.5f;

// The crate: drawn as its front (facing -z, to the set's camera), and a
// collision body over the unit cube from its corner, whose four sides carry
// the grab markup; its top carries none.
std::vector<std::uint8_t> BoxModel() {
  DataPackageBuilder model;
  const auto channel = [](int shift) { return static_cast<float>((kBoxColour >> shift) & 0xFFu) / 255.0f; };
  DataPackageBuilder::Chunk material = MaterialChunk(
      SampleInstallBuilder::kPlainMaterialKey, QyVector4(channel(16), channel(8), channel(0), 1.0f), {}, 0);
  material.name = std::string("Mat|") + kBoxEntity;
  model.Add(material);
  DataPackageBuilder::Chunk entity = DrawnEntityHeaderChunk(kBoxEntity);
  entity.resource = EntityResourceBuilder::Quad({QyVector3(0.0f, 0.0f, 0.0f), QyVector3(0.0f, 1.0f, 0.0f),
                                                 QyVector3(1.0f, 1.0f, 0.0f), QyVector3(1.0f, 0.0f, 0.0f)},
                                                QyVector3(0.0f, 0.0f, -1.0f), 0);
  const auto entityIndex = static_cast<std::int32_t>(model.Add(entity));

  // Each face as two triangles (a, b, c) and (a, c, d), facing out.
  struct Face {
    QyVector3 a, b, c, d;
    std::uint32_t markup;
  };
  const Face faces[] = {
      {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, kGrabMarkup},  // front, -z
      {{1, 0, 1}, {1, 1, 1}, {0, 1, 1}, {0, 0, 1}, kGrabMarkup},  // back, +z
      {{0, 0, 1}, {0, 1, 1}, {0, 1, 0}, {0, 0, 0}, kGrabMarkup},  // left, -x
      {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}, kGrabMarkup},  // right, +x
      {{0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}, 0u},           // top, +y
  };
  CollisionMeshBuilder mesh;
  std::vector<std::uint32_t> markup;
  for (const Face& face : faces) {
    mesh.Triangle(face.a, face.b, face.c);
    mesh.Triangle(face.a, face.c, face.d);
    markup.insert(markup.end(), 2, face.markup);
  }
  mesh.Channel(ZORObjectManagerForSets::kSurfaceFlagsTable, markup);
  DataPackageBuilder::Chunk body =
      DataPackageBuilder::Header(QyMakeTag("QCDH"), std::string(kBoxEntity) + "/Body", entityIndex);
  body.instanceSize = 96;
  body.fields.assign(8, 0);
  PutU32(body.fields, 0, kBodyGroups);
  body.resource = mesh.Build();
  model.Add(body);
  return model.Build();
}

// The stream of a channel that starts at `from` (its place below its
// parent, unturned) and slides `forward` along the hero's facing (z) by the
// animation's end.
AnimStreamDesc Slide(const float* from, float forward) {
  const float s = kBoxAnimationSeconds;
  AnimStreamDesc stream = TransformStream({0.0f, s}, {{0, 0, 0, 1}, {0, 0, 0, 1}}, {0.0f, 0.0f});
  for (AnimTrackDesc& track : stream) {
    if (track.component < 8) continue;
    const int axis = track.component - 8;
    track.keys[0].m_fValue = from[axis];
    track.keys[1].m_fValue = from[axis] + (axis == 2 ? forward : 0.0f);
  }
  return stream;
}

// One of the hero's box animations: the leg at rest, the hands sliding
// `hands` forward (a push or a pull carries the box a cell with them) and
// the reference bone travelling `travel` forward.
std::vector<std::uint8_t> BoxAnimation(const std::string& name, float hands, float travel) {
  const float s = kBoxAnimationSeconds;
  DataPackageBuilder::Chunk chunk =
      AnimHeaderChunk(name, 0.0f, s, s, 1.0f, {kLegChannel, kLookChannel, kHandsChannel}, 0);
  chunk.resource =
      AnimStreamBlock({Slide(kLegFromHip, 0.0f), Slide(kLookFromHead, travel), Slide(kHandsFromHip, hands)});
  DataPackageBuilder package;
  package.Add(chunk);
  return package.Build();
}

}  // namespace

void SampleInstallBuilder::AddBoxPuzzle() {
  AddPackage(kBoxModelPath, BoxModel());
  // The agile table's box entries ("BOXES\\PUSH_BOX.QPC"), in the hero's
  // animation folder as packages ("BOXES/PUSH_BOX").
  const std::string folder =
      std::string("data/") + kSection + "/graphics/animations/" + kPlayer + "/generic/";
  for (std::int32_t i = ZOR_AGILE_BOX_IDLE; i <= ZOR_AGILE_STAND_TO_BOX; ++i) {
    std::string entry = ZORObjectAnimatorActorAgile::GetAgileAnimationEntry(i);
    for (char& c : entry)
      if (c == '\\') c = '/';
    entry.resize(entry.size() - std::string(".QPC").size());
    // A push (also onto a higher cell) and a pull take the hero and the box
    // a cell on or back; letting go, he steps back clear of the box. Taking
    // hold and holding leave him where the game puts him at the box.
    float cell = 0.0f;
    if (i == ZOR_AGILE_PUSH_BOX || i == ZOR_AGILE_PUSH_BOX_HIGH) cell = 1.0f;
    if (i == ZOR_AGILE_PULL_BOX) cell = -1.0f;
    const float travel = i == ZOR_AGILE_BOX_TO_STAND ? -kBoxLetGoStep : cell;
    AddPackage(folder + entry, BoxAnimation("hero_box_" + std::to_string(i), cell, travel));
  }
}
