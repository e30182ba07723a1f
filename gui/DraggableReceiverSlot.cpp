/*
 * Gives a drag receiver a visible image: Init first lets the base class add its signal, then sizes
 * the control to the Data textures, and each update places the image again.
 */
#include "gui/DraggableReceiverSlot.h"

#include "gui/ControlHelpers.h"

namespace Gui {

DraggableReceiverSlot::DraggableReceiverSlot(const ControlDef& definition)
    : DraggableReceiver(definition), m_image(definition.GetGui()) {}

void DraggableReceiverSlot::Init(const ControlDef& definition) {
  DraggableReceiver::Init(definition);
  AddDataTextures(m_image, definition);
  SizeToTexture(m_image, false);
  UpdateRenderRect(m_image);
}

void DraggableReceiverSlot::Update(float /*seconds*/) {
  UpdateRenderRect(m_image);
}

}  // namespace Gui
