#pragma once
// A slot that takes dropped icons.

#include "gui/DraggableReceiver.h"
#include "gui/RenderRect.h"

namespace Gui {

/// A drop target showing an image of the Data textures.
class DraggableReceiverSlot : public DraggableReceiver {
 public:
  explicit DraggableReceiverSlot(const ControlDef& definition);
  void Init(const ControlDef& definition) override;
  void Update(float seconds) override;
  void Render() override { m_image.Render(); }

  const RenderRect& GetRenderRect() const { return m_image; }

 private:
  RenderRect m_image;
};

}  // namespace Gui
