#pragma once
// A picture with scrolling and spin.

#include <memory>

#include "gui/Control.h"
#include "gui/ControlDef.h"
#include "gui/RenderRect.h"

namespace Gui {

/// A picture from the Data textures that a slot can swap, drawn additively
/// on demand, with texture scrolling and spin when its first texture is a
/// whole texture (not a piece of a composite sheet). Takes no input.
class Image : public Control {
 public:
  static constexpr float kTwoPi = 6.2831855f;

  explicit Image(const ControlDef& definition);
  void Init(const ControlDef& definition) override;
  void Update(float seconds) override;
  void Render() override;
  bool IsInteractive() const override { return false; }

  const RenderRect& GetRenderRect() const { return m_image; }

 protected:
  RenderRect& GetImageRect() { return m_image; }

 private:
  void OnChangeImage(MessageString& message);

  RenderRect m_image;
  float m_spinSpeed = 0.0f;
  ValueIn<bool>* m_pAdditive = nullptr;
  ValueIn<bool>* m_pDisplayIfNoTexture = nullptr;
  ValueIn<float>* m_pUPerSecond = nullptr;
  ValueIn<float>* m_pVPerSecond = nullptr;
  ValueIn<std::int32_t>* m_pDegsPerSecond = nullptr;
};

}  // namespace Gui
