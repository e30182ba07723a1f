/*
 * Fills one image with the Data textures, takes the control's size from it, and places it again on
 * each update before Render draws it.
 */
#include "gui/DraggableIcon.h"

#include "gui/ControlHelpers.h"

namespace Gui {

DraggableIcon::DraggableIcon(const ControlDef& definition)
    : DraggableControl(definition), m_image(definition.GetGui()) {}

void DraggableIcon::Init(const ControlDef& definition) {
  DraggableControl::Init(definition);
  AddDataTextures(m_image, definition);
  SizeToTexture(m_image, false);
  UpdateRenderRect(m_image);
}

void DraggableIcon::Update(float /*seconds*/) {
  UpdateRenderRect(m_image);
}

}  // namespace Gui
