// Saved-game slot files: the input is a whole slot file (header, thumbnail
// byte count, thumbnail, body), read as the load screen reads it. Every read
// must stay inside the file, and a body that is handed on must be one that
// the save-image reader accepts and no larger than 4 MiB.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzReporter.h"
#include "fuzz/support/FuzzSeeds.h"
#include "game/saves/JOVSaveAlphaMask.h"
#include "game/saves/ZORSaveGame.h"
#include "tests/support/SaveImageBuilder.h"
#include "tests/support/SaveSlotFileBuilder.h"
#include "xq/util/XQSaveGameImage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SetThrowingFuzzReporter();
  static const std::string path = FuzzScratchPath("game_save_slot_fuzz");
  FuzzCheck(WriteFileBytes(path, std::vector<std::uint8_t>(data, data + size)));
  std::vector<std::uint8_t> body;
  if (ReadSaveFile(path, body) == 0) {
    FuzzCheck(body.size() <= ZOR_MAX_SAVE_BODY_SIZE);
    FuzzCheck(body.size() + 8244 <= size);
  }
  ZORSaveThumbnailPicture picture;
  if (ReadSaveThumbnailPicture(path, JOVSaveAlphaMask(), picture)) {
    FuzzCheck(picture.pixels.size() == std::size_t{picture.width} * picture.height);
    FuzzCheck(picture.pixels.size() * 3 + 58 + 8244 <= size);
  }
  if (const auto image = ZORCheckSaveGameFile(path)) FuzzCheck(image->IsValid() && image->GetSize() >= 32);
  return 0;
}

std::vector<FuzzSeed> FuzzSeeds() {
  const std::vector<std::uint8_t> body =
      SaveImageBuilder().Add("NDS_SAVE", {1, 2, 3, 4}).Add("FVVN____", {0xFF, 0xFF, 0xFF, 0xFF}).Build();
  SaveThumbnailBytes thumbnail;
  thumbnail.width = 4;
  thumbnail.height = 3;
  return {
      {"plain", SaveSlotFileBuilder().Texts(u"game", u"level", u"chapter", u"00:01:02").Body(body).Build()},
      {"thumbnail", SaveSlotFileBuilder().Thumbnail(thumbnail.Build()).Body(body).Build()},
      {"empty_thumbnail", SaveSlotFileBuilder().Thumbnail(SaveThumbnailBytes{}.Build()).Body(body).Build()},
      {"version_19", SaveSlotFileBuilder().Body(SaveImageBuilder(19).Add("NDS_SAVE", {1}).Build()).Build()},
  };
}
