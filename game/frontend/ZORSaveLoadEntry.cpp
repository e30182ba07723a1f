#include "game/frontend/ZORSaveLoadEntry.h"

#include "gui/Texture.h"

ZORSaveLoadEntry::ZORSaveLoadEntry(Gui::Gui* gui)
    : backdrop(gui), thumbnail(gui), deleteButton(gui), title(gui), description(gui), time(gui) {}

ZORSaveLoadEntry::~ZORSaveLoadEntry() {
  // The rectangles' wrappers never touch their textures when they go.
  if (ownsThumbnailTexture) delete thumbnailTexture;
}
