/*
 * Fills a rectangle with a definition's textures and classifies the first texture of a rectangle.
 */
#include "gui/ControlHelpers.h"

#include "gui/SingleTexture.h"
#include "gui/TextureWrapper.h"

namespace Gui {

void AddDataTextures(RenderRect& rect, const ControlDef& definition) {
  rect.ClearTextures();
  const GuiArray<GString<char>>& data = definition.GetData();
  for (std::uint32_t i = 0; i < data.GetCount(); ++i) rect.AddTextureByName(data[i].c_str());
}

bool HasWholeFirstTexture(const RenderRect& rect) {
  if (rect.GetTextureCount() == 0) return false;
  TextureWrapper* first = rect.GetTextureWrapper(0);
  // Only a single wrapper can hold a piece of a sheet; one without an image does not count as
  // whole.
  if (!first->AsSingleWrapper()) return true;
  const SingleTexture* image = first->GetSingleTexture();
  return image && !image->IsAtlasPart();
}

}  // namespace Gui
