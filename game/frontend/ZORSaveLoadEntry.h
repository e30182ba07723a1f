#pragma once
// One row of a save and load list.

#include <cstdint>

#include "gui/RenderRect.h"
#include "gui/TextRender.h"

namespace Gui {
class Gui;
class Texture;
}  // namespace Gui

/// A saved game's row: backdrop, thumbnail, delete button and three lines
/// of text, with its id (negative: no delete button), sort key and
/// thumbnail texture, which it deletes when it owns it. Owned by its list.
class ZORSaveLoadEntry {
 public:
  explicit ZORSaveLoadEntry(Gui::Gui* gui);
  ~ZORSaveLoadEntry();
  ZORSaveLoadEntry(const ZORSaveLoadEntry&) = delete;
  ZORSaveLoadEntry& operator=(const ZORSaveLoadEntry&) = delete;

  Gui::RenderRect backdrop;
  Gui::RenderRect thumbnail;
  Gui::RenderRect deleteButton;
  Gui::TextRender title;
  Gui::TextRender description;
  Gui::TextRender time;
  std::int32_t id = 0;
  double sortKey = 0.0;
  bool ownsThumbnailTexture = true;
  Gui::Texture* thumbnailTexture = nullptr;
};
