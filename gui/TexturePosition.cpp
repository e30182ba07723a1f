/*
 * Reads the images of a ".comp" file and appends one entry to the caller's list for each Texture
 * child of the root, in file order; when it returns false the list is unchanged.
 */
#include "gui/TexturePosition.h"

#include <memory>
#include <string>

#include "gui/GuiFileBase.h"
#include "gui/XMLAttribute.h"
#include "gui/XMLFileLoader.h"

namespace Gui {

bool TexturePosition::ReadComp(const char* path, std::vector<TexturePosition>& out) {
  const std::string fileName = std::string(path ? path : "") + ".comp";
  if (!GuiFileBase::FileExists(fileName.c_str())) return false;
  const XMLFileLoader file(fileName.c_str());
  if (!file.WasRead()) return false;
  const GuiArray<XMLAttribute*>& children = file.GetRoot().GetChildren();
  const GString<char> kTexture("Texture");
  std::size_t count = 0;
  for (std::uint32_t i = 0; i < children.GetCount(); ++i) count += children[i]->GetName() == kTexture ? 1 : 0;
  // Counts what is already in the list, since entries are added behind it.
  out.reserve(out.size() + count);
  // Lives outside the loop on purpose: a key the next entry lacks keeps the value read before.
  TexturePosition current;
  for (std::uint32_t i = 0; i < children.GetCount(); ++i) {
    const XMLAttribute& child = *children[i];
    if (!(child.GetName() == kTexture)) continue;
    if (const XMLAttribute* name = child.FindChild("Name")) name->GetText(current.name);
    const struct {
      const char* key;
      std::int32_t* target;
    } numbers[] = {{"X", &current.x}, {"Y", &current.y}, {"W", &current.w}, {"H", &current.h}};
    for (const auto& number : numbers) {
      if (const XMLAttribute* element = child.FindChild(number.key)) element->GetInt(*number.target);
    }
    // Built anew for each entry, so carried-over numbers reach the rectangle too.
    current.rect = {current.x, current.y, current.w, current.h};
    out.push_back(current);
  }
  return true;
}

}  // namespace Gui
