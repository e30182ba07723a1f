#pragma once
// An icon the player drags onto receivers.

#include "gui/DraggableControl.h"
#include "gui/RenderRect.h"

namespace Gui {

/// A draggable image of the Data textures.
class DraggableIcon : public DraggableControl {
 public:
  explicit DraggableIcon(const ControlDef& definition);
  void Init(const ControlDef& definition) override;
  void Update(float seconds) override;
  void Render() override { m_image.Render(); }

  const RenderRect& GetRenderRect() const { return m_image; }

 private:
  RenderRect m_image;
};

}  // namespace Gui
