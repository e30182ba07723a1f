// Saved-game thumbnails: the input is the thumbnail block of a slot file
// (58 header bytes and the pixels), stored behind an empty header with its
// byte count, and read into a picture as the load screen shows it.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzReporter.h"
#include "fuzz/support/FuzzSeeds.h"
#include "game/saves/JOVSaveAlphaMask.h"
#include "game/saves/JOVSaveThumbnail.h"
#include "game/saves/ZORSaveGame.h"
#include "tests/support/SaveSlotFileBuilder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SetThrowingFuzzReporter();
  const std::vector<std::uint8_t> thumbnail(data, data + size);
  if (const auto headers = JOVSaveThumbnail::ReadHeaders(thumbnail, size)) {
    FuzzCheck(std::uint64_t{headers->width} * headers->height * 3 + 58 == size);
  }
  static const std::string path = FuzzScratchPath("game_save_thumbnail_fuzz");
  FuzzCheck(WriteFileBytes(path, SaveSlotFileBuilder().Thumbnail(thumbnail).Build()));
  ZORSaveThumbnailPicture picture;
  if (ReadSaveThumbnailPicture(path, JOVSaveAlphaMask(), picture)) {
    FuzzCheck(picture.width > 0 && picture.height > 0);
    FuzzCheck(picture.pixels.size() * 3 + 58 == size);
  }
  return 0;
}

std::vector<FuzzSeed> FuzzSeeds() {
  SaveThumbnailBytes small;
  small.width = 3;
  small.height = 2;
  SaveThumbnailBytes wide;
  wide.width = 17;
  wide.height = 1;
  SaveThumbnailBytes wrongBits = small;
  wrongBits.bitsPerPixel = 32;
  return {
      {"small", small.Build()},
      {"wide", wide.Build()},
      {"empty", SaveThumbnailBytes{}.Build()},
      {"wrong_bits", wrongBits.Build()},
  };
}
