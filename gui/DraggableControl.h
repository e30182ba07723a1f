#pragma once
// The base of controls the player drags.

#include <cstdint>

#include "gui/Control.h"
#include "gui/ControlDef.h"
#include "gui/Signal.h"

namespace Gui {

/// A control picked up by the left button: once the mouse has moved more
/// than 7 pixels either way while it holds the capture, it moves to the
/// drag layer (drawn centred on the cursor) and, on release, goes to the
/// receiver under the mouse, else back to its previous parent. A release
/// before that is a click.
class DraggableControl : public Control {
 public:
  static constexpr std::int32_t kDragThreshold = 7;

  explicit DraggableControl(const ControlDef& definition) : Control(definition) {}
  void Init(const ControlDef& definition) override;
  void OnLeftPressed() override;
  void OnLeftReleased() override;
  void OnRightReleased() override { m_pRightReleased->EmitEmpty(); }
  bool IsInteractive() const override { return true; }
  void OnMouseMove(const MouseState& mouse) override;
  void Update(float /*seconds*/) override {}
  void Render() override {}

  virtual bool CanDrag() { return true; }
  virtual void OnDragStart() {}
  /// After a left release that was not a drag.
  virtual void OnClick() {}

  bool IsDragging() const { return m_bDragging; }

 private:
  std::int32_t m_movementX = 0;
  std::int32_t m_movementY = 0;
  bool m_bDragging = false;
  Control* m_pPreviousParent = nullptr;
  Signal<MessageEmpty>* m_pStartDrag = nullptr;
  Signal<MessageEmpty>* m_pLeftReleased = nullptr;
  Signal<MessageEmpty>* m_pRightReleased = nullptr;
};

}  // namespace Gui
