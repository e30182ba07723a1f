// The sample as a newcomer gets it: the pieces the whole-game tests play,
// put together.

#include "tests/support/SampleInstallBuilder.h"

SampleInstallBuilder& SampleInstallBuilder::AddPlayableSlice() {
  return AddFrontEnd().AddHotSpot().AddConversation().AddMusic();
}
