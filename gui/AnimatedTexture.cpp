/*
 * Turns a ".tani" description into an animated texture by walking the root's children in file
 * order. The loop-back index and the latest delay are carried from child to child, and a frame
 * name, cut to the part after its last backslash, is looked up through GetTexture. That lookup can
 * load another description and so come back into Load, which is why the manager is asked what is
 * still loading.
 */
#include "gui/AnimatedTexture.h"

#include <string>
#include <string_view>

#include "gui/DataManager.h"
#include "gui/GuiFileBase.h"
#include "gui/GuiString.h"
#include "gui/Log.h"
#include "gui/SingleTexture.h"
#include "gui/XMLAttribute.h"
#include "gui/XMLFileLoader.h"

namespace Gui {

AnimatedTexture* AnimatedTexture::Load(DataManager& manager, const char* name, const char* directory) {
  const std::string fileName = std::string(directory ? directory : "") + (name ? name : "") + ".tani";
  if (!GuiFileBase::FileExists(fileName.c_str())) return nullptr;
  const XMLFileLoader file(fileName.c_str());
  if (!file.WasRead()) return nullptr;
  const XMLAttribute& root = file.GetRoot();
  const GuiArray<XMLAttribute*>& children = root.GetChildren();

  std::unique_ptr<AnimatedTexture> animation;
  const std::string ownName(Texture::NameOf(fileName));
  std::int32_t loopBack = 0;
  std::int32_t delay = 0;
  GString<char> frameName;
  for (std::uint32_t i = 0; i < children.GetCount(); ++i) {
    const XMLAttribute& child = *children[i];
    if (child.GetName() == GString<char>("LoopBack")) {
      child.GetInt(loopBack);
      continue;
    }
    if (!(child.GetName() == GString<char>("Frame"))) continue;
    child.GetChildText(frameName, "Name");
    if (const XMLAttribute* delayElement = child.FindChild("Delay")) delayElement->GetInt(delay);
    const std::string reduced(AfterLastBackslash(std::string_view(frameName.c_str(), frameName.Length())));
    // A frame naming its own description is skipped without a log line, but its Delay still
    // carries over to the next frame.
    if (reduced == ownName) continue;
    // A description being loaded further up (two descriptions naming each
    // other) counts as another animated texture: it would never finish.
    Texture* texture =
        manager.IsLoadingAnimation(reduced.c_str()) ? nullptr : GetTexture(manager, reduced.c_str());
    // The loading check is repeated because such a name left the texture null above, which would
    // otherwise pass as a plain missing image and not end the frames.
    if (manager.IsLoadingAnimation(reduced.c_str()) || (texture && !texture->AsSingleTexture())) {
      Log("AnimatedTexture: SingleTexture,  %s, Cannot be found or is another anim texture",
          frameName.c_str());
      break;
    }
    if (!texture) {
      Log("AnimatedTexture: SingleTexture,  %s, Cannot be found", frameName.c_str());
      continue;
    }
    if (!animation) {
      animation = std::make_unique<AnimatedTexture>(fileName.c_str());
      // The frames counted up front, but never more than the file holds.
      animation->m_frames.reserve(children.GetCount() - i);
    }
    animation->AddFrame(texture->AsSingleTexture(), static_cast<float>(delay < 0 ? 0 : delay) * 0.001f);
  }
  // Set last, so LoopBack may stand before or after the frames; one behind a frame that ended the
  // loop is not read.
  if (animation) animation->SetLoopBack(loopBack);
  return animation.release();
}

}  // namespace Gui
