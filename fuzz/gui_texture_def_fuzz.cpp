// GUI texture descriptions: the input is split at its first NUL into an
// animated texture description (".tani") and a composite texture
// description (".comp"). Both are loaded through the data manager, whose
// folders also hold a few package textures, and the animation is played.
// Nothing may read out of bounds, recurse without limit, loop forever or
// crash, whatever the bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/support/FuzzReporter.h"
#include "fuzz/support/FuzzSeeds.h"
#include "gui/AnimTextureWrapper.h"
#include "gui/AnimatedTexture.h"
#include "gui/DataManager.h"
#include "gui/Texture.h"
#include "tests/support/GuiTextureWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SetThrowingFuzzReporter();
  const std::vector<std::string> parts = FuzzSplit(data, size, '\0', 2);
  GuiTextureWorld world;
  for (const char* name : {"f0", "f1", "atlas", "zero"}) {
    world.AddPackage("ui\\UIData\\", name, std::string(name) == "zero" ? 0 : 64, 32);
  }
  world.files.Add("ui\\UIData\\anim.tani", parts[0]);
  world.files.Add("ui\\UIData\\loop.tani", parts[0]);
  world.files.Add("ui\\UIData\\atlas.comp", parts.size() > 1 ? parts[1] : std::string());
  Gui::LoadCompositeTextureDef(world.data, "atlas");
  Gui::Texture* texture = Gui::GetTexture(world.data, "anim");
  if (Gui::AnimatedTexture* animation = texture ? texture->AsAnimatedTexture() : nullptr) {
    Gui::AnimTextureWrapper wrapper(animation);
    for (const float dt : {0.0f, 0.016f, 1.0f, 40000.0f, 1.0e30f}) {
      wrapper.Update(dt);
      static_cast<void>(wrapper.GetSingleTexture());
    }
  }
  return 0;
}

std::vector<FuzzSeed> FuzzSeeds() {
  const std::string comp = WriteComp({{"a", 0, 0, 16, 16}, {"b", 16, std::nullopt, std::nullopt, 8}});
  return {
      {"frames",
       FuzzBytes(WriteTani({{"f0", 100}, {"f1", std::nullopt}, {"Menus\\f0", 50}}, 1) + '\0' + comp)},
      {"zero_delays", FuzzBytes(WriteTani({{"f0", 0}, {"f1", 0}}, 1))},
      {"self_and_loop", FuzzBytes(WriteTani({{"anim", 10}, {"loop", 10}, {"a", 10}}, -3) + '\0' + comp)},
      {"composite_frames", FuzzBytes(WriteTani({{"a", 1}, {"b", 1}, {"zero", 1}}, 99) + '\0' + comp)},
      {"cut",
       FuzzBytes(std::string("<Anim><Frame><Name>f0</Name><Delay>0x7fffffff") + '\0' + "<C><Texture><X>")},
  };
}
