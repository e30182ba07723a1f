#pragma once
// One image of a composite texture description (".comp").

#include <cstdint>
#include <vector>

#include "gui/GString.h"
#include "gui/SingleTexture.h"

namespace Gui {

/// The name and rectangle of one image inside a package texture.
struct TexturePosition {
  GString<char> name;
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t w = 0;
  std::int32_t h = 0;
  /// The rectangle handed to the image.
  SingleTexture::Rect rect;

  /// Reads path + ".comp" through the GUI's files: a root of any name whose
  /// Texture children give Name, X, Y, W and H ("%i"); the numbers start at
  /// 0 and a key missing from an entry keeps the entry before's value, as
  /// does a number that does not scan. False when the file could not be read.
  static bool ReadComp(const char* path, std::vector<TexturePosition>& out);
};

}  // namespace Gui
