// The sample's chapter that opens the city map when the player acts on the
// hot spot.

#include <string>
#include <vector>

#include "tests/support/SampleInstallBuilder.h"
#include "tests/support/ScriptAssembler.h"

SampleInstallBuilder& SampleInstallBuilder::OpenCityMapFromTheHotSpot() {
  AddHotSpot();
  // While the player's interaction with the crate waits, nothing; once it
  // comes it is taken, the market becomes a known place and the map runs
  // until the player picks a place, which is noted. Each turn ends in a
  // restart.
  ScriptAssembler code;
  code.Op(106)
      .String("player")
      .Op(106)
      .String(kHotSpot)
      .Call(0x40A7, 2)  // a_is_interacting
      .Op(107)
      .Branch(137, "end")
      .Op(106)
      .String("player")
      .Op(106)
      .String(kHotSpot)
      .Call(0x400E, 2)  // a_is_interaction: taken
      .Op(106)
      .String(kCityMapKnownPlace)
      .Call(0x40EF, 1)  // a_city_map_add_location
      .Op(106)
      .String(kCityMapModel)
      .Call(0x40F0, 1)  // a_city_map_run: until a place is picked
      .Op(106)
      .String("global")
      .Op(106)
      .String(kCityMapPickedVariable)
      .Op(101)
      .F32(1.0f)
      .Call(0x101B, 3)  // a_set_integer_variable
      .Label("end")
      .Op(142);
  SetChapterScript(code.Finish());
  return *this;
}
