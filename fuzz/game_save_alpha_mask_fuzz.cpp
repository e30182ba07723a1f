// The saved-game thumbnail alpha mask: the input is an 8-bit palettized BMP.
// A mask is either empty or holds exactly one value per pixel; a bit count
// other than 8 is the reader's assertion.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzReporter.h"
#include "fuzz/support/FuzzSeeds.h"
#include "game/saves/JOVSaveAlphaMask.h"
#include "tests/support/SaveSlotFileBuilder.h"
#include "tests/support/ThrowingFatalReporter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SetThrowingFuzzReporter();
  try {
    const JOVSaveAlphaMask mask(std::span<const std::uint8_t>(data, size));
    FuzzCheck((mask.GetWidth() == 0) == (mask.GetHeight() == 0));
    FuzzCheck(std::uint64_t{mask.GetWidth()} * mask.GetHeight() <= size);
    if (mask.GetWidth() > 0) (void)mask.GetAlpha(mask.GetHeight() - 1, mask.GetWidth() - 1);
  } catch (const QyFatalException&) {
    // A mask of other than 8 bits per pixel is asserted.
  }
  return 0;
}

std::vector<FuzzSeed> FuzzSeeds() {
  AlphaMaskBmpBytes mask;
  mask.width = 5;
  mask.height = 3;
  mask.palette = {0, 64, 128, 255};
  for (int i = 0; i < 15; ++i) mask.indices.push_back(static_cast<std::uint8_t>(i % 4));
  AlphaMaskBmpBytes fullPalette;
  fullPalette.width = 4;
  fullPalette.height = 4;
  fullPalette.palette.assign(256, 7);
  fullPalette.indices.assign(16, 255);
  return {{"mask", mask.Build()}, {"full_palette", fullPalette.Build()}};
}
