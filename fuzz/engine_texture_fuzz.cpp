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
#include "engine/render/QyDeviceState.h"
#include "engine/render/QyResTexture.h"
#include "fuzz/support/FuzzSeeds.h"
#include "platform/headless/HeadlessGpuDevice.h"
#include "tests/support/StoredBlockWriter.h"

namespace {

platform::HeadlessGpuDevice& Device() {
  static platform::HeadlessGpuDevice device;
  static bool created = false;
  if (!created) {
    platform::GpuPresentParameters parameters;
    parameters.backBufferWidth = 4;
    parameters.backBufferHeight = 4;
    device.Create(platform::GpuVertexProcessing::Hardware, parameters);
    created = true;
  }
  return device;
}

// A stored texture: size, levels, flags and frames, with `pixels` bytes of
// pixel data after the texture part.
std::vector<std::uint8_t> Image(std::uint16_t width, std::uint16_t height, std::uint16_t levels,
                                std::uint32_t flags, std::uint32_t pixels, std::uint16_t frames = 0,
                                std::uint16_t mode = 0) {
  StoredBlockWriter writer;
  writer.U32(104, width | (static_cast<std::uint32_t>(height) << 16));
  writer.U32(108, static_cast<std::uint32_t>(levels) << 16);
  writer.U32(112, flags);
  writer.U32(148, 0x1C528);
  writer.U32(168, frames | (static_cast<std::uint32_t>(mode) << 16));
  writer.U32(172, 0);
  if (pixels != 0) {
    std::vector<std::uint8_t> bytes(pixels);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
    writer.Fixup(96, writer.AppendBytes(bytes));
  }
  return writer.Finish();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::HeadlessGpuDevice& device = Device();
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
      {"argb_2x2", Image(2, 2, 1, 1, 16)},
      {"rgb24_4x4_levels", Image(4, 4, 3, 8, 4 * 4 * 3 + 2 * 2 * 3 + 3)},
      {"dxt1_8x8", Image(8, 8, 2, 0x400 | 5, 32 + 8)},
      {"short_pixels", Image(16, 16, 1, 1, 100)},
      {"no_pixels", Image(64, 64, 1, 1, 0)},
      {"flipbook", Image(2, 2, 1, 2, 2 * 2 * 2 * 3, 3, 8)},
      {"render_target", Image(16, 16, 1, 0x2000 | 1, 0)},
      {"cube", Image(8, 8, 1, 0x8000 | 1, 0)},
      {"zero_size", Image(0, 4, 1, 1, 16)},
      {"too_many_levels", Image(4, 4, 9, 1, 1024)},
      {"truncated", std::vector<std::uint8_t>(120, 0)},
  };
}
