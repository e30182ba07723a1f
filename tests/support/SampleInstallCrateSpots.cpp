// The sample's crate, which the chapter's script moves between two spots on
// the floor each time the player presses a key.

#include <string>
#include <vector>

#include "tests/support/SampleInstallBuilder.h"
#include "tests/support/ScriptAssembler.h"

namespace {

constexpr const char* kStepsVariable = "sample_steps";

// The crate put at `spot`'s tag, the spot's steps noted, and the turn over.
void PutTheCrateAt(ScriptAssembler& code, const SampleInstallBuilder::CrateSpot& spot) {
  code.Op(106)
      .String(SampleInstallBuilder::kPlaced[1].name)
      .Op(106)
      .String(spot.tag)
      .Call(0x3005, 2)  // a_set_position_to_location_tag
      .Op(106)
      .String("global")
      .Op(106)
      .String(kStepsVariable)
      .Op(101)
      .F32(static_cast<float>(spot.steps))
      .Call(0x101B, 3)  // a_set_integer_variable
      .Op(142);
}

}  // namespace

SampleInstallBuilder& SampleInstallBuilder::MoveTheCrateOnKeys() {
  for (const CrateSpot& spot : kCrateSpots) {
    PlacedObject tag;
    tag.name = spot.tag;
    tag.x = spot.x;
    tag.z = spot.z;
    m_tags.push_back(tag);
  }
  AddSet();
  // Each turn: wait for a key (or a click), then to the spot the crate is
  // not at.
  ScriptAssembler code;
  code.Call(0x413E, 0)  // a_wait_for_click_or_key
      .Op(103)
      .VarRef("global", kStepsVariable)
      .Op(101)
      .I32(kCrateSpots[0].steps)
      .Op(115)  // ==
      .Branch(136, "second");
  PutTheCrateAt(code, kCrateSpots[0]);
  code.Label("second");
  PutTheCrateAt(code, kCrateSpots[1]);
  SetChapterScript(code.Finish());
  return *this;
}
