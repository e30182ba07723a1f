// Texture resource images: the input is a stored texture block, read field
// by field, its pixel data located through the block's fix-up table, and its
// device textures made and filled on the recording device. A malformed
// block is refused; a well-formed one never reads past its pixel data nor
// makes the device allocate more than the block can fill.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/core/QyNodePtr.h"
#include "engine/draw/QyDeviceState.h"
#include "engine/draw/QyResTexture.h"
#include "fuzz/support/FuzzGpuDevice.h"
#include "fuzz/support/FuzzReporter.h"
#include "fuzz/support/FuzzSeeds.h"
#include "tests/support/MaterialHeaderBuilder.h"
#include "tests/support/TestPlatform.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SetThrowingFuzzReporter();
  TestGpuDevice& device = FuzzGpuDevice();
  QyDeviceState::Get().SetDevice(&device);
  auto* texture = new QyResTexture;
  // As the package loader does: a block whose stored count is not its own
  // single reference is refused.
  if (!texture->LoadStoredBlock(std::vector<std::uint8_t>(data, data + size)) ||
      texture->GetRefCount() != 1) {
    delete texture;
    return 0;
  }
  {
    // The block's own reference and this handle's: the object ends with the
    // handle.
    QyNodePtr handle(texture);
    if (texture->FixupPointers() && texture->LoadStoredFields() && texture->PostCreate() == 1) {
      texture->ReloadPixels();
      texture->Bind(0);
    }
  }
  if (device.liveTextures() != 0) std::abort();  // every device texture went with it
  QyDeviceState::Get().SetDevice(nullptr);
  return 0;
}

std::vector<FuzzSeed> FuzzSeeds() {
  return {
      {"argb_2x2", TextureImage(2, 2, 1, 1, 16)},
      {"compressed_target_2x36", TextureImage(2, 36, 1, 0xFFFFE601u, 2 * 36 * 4)},
      {"dxt_target_8x8", TextureImage(8, 8, 1, 0x2000 | 0x400 | 5, 0)},
      {"cube_8x4", TextureImage(8, 4, 1, 0x8000 | 1, 8 * 8 * 4 * 6)},
      {"rgb24_4x4_levels", TextureImage(4, 4, 3, 8, 4 * 4 * 3 + 2 * 2 * 3 + 3)},
      {"dxt1_8x8", TextureImage(8, 8, 2, 0x400 | 5, 32 + 8)},
      {"short_pixels", TextureImage(16, 16, 1, 1, 100)},
      {"no_pixels", TextureImage(64, 64, 1, 1, 0)},
      {"flipbook", TextureImage(2, 2, 1, 2, 2 * 2 * 2 * 3, 3, 8)},
      {"render_target", TextureImage(16, 16, 1, 0x2000 | 1, 0)},
      {"cube", TextureImage(8, 8, 1, 0x8000 | 1, 0)},
      {"zero_size", TextureImage(0, 4, 1, 1, 16)},
      {"too_many_levels", TextureImage(4, 4, 9, 1, 1024)},
      {"truncated", std::vector<std::uint8_t>(120, 0)},
  };
}
