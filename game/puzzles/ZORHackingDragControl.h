#pragma once
// The picture of a hacking cell: dragged, turned, flipped and animated.

#include "gui/ControlDef.h"
#include "gui/DraggableControl.h"
#include "gui/Messages.h"
#include "gui/RenderRect.h"

namespace Gui {
class AnimTextureWrapper;
class SlotBase;
}  // namespace Gui

/// A cell's picture (the first Data texture, the control sized to it). Its
/// slots: "rotate" (degrees; the first one jumps, later ones turn the
/// shorter way at one turn a second), "flip" (mirrored; while any signal is
/// connected to it the picture never animates its turns), "allow_drag",
/// and, for an animated texture only, "start_animate", "stop_animate" and
/// "reset_animate". Made by the game's control factory. Main thread only.
class ZORHackingDragControl : public Gui::DraggableControl {
 public:
  explicit ZORHackingDragControl(const Gui::ControlDef& definition);
  void Init(const Gui::ControlDef& definition) override;
  void Update(float seconds) override;
  void Render() override;
  bool CanDrag() override { return m_allowDrag; }

  float GetCurrentAngle() const { return m_current; }
  float GetTargetAngle() const { return m_target; }
  bool GetAllowDrag() const { return m_allowDrag; }
  const Gui::RenderRect& GetPicture() const { return m_picture; }
  Gui::AnimTextureWrapper* GetAnimation() const { return m_pAnimation; }

 protected:
  /// The first picture, for the kinds that draw more.
  Gui::RenderRect& Picture() { return m_picture; }

 private:
  void OnRotate(Gui::MessageFloat& message);
  void OnFlip(Gui::MessageBool& message) { SetMirrored(message.value); }
  void OnAllowDrag(Gui::MessageBool& message) { m_allowDrag = message.value; }
  void OnStartAnimate(Gui::MessageEmpty& message);
  void OnStopAnimate(Gui::MessageEmpty& message);
  void OnResetAnimate(Gui::MessageEmpty& message);
  void Turn(float seconds);

  Gui::SlotBase* m_pFlipSlot = nullptr;
  Gui::AnimTextureWrapper* m_pAnimation = nullptr;
  bool m_allowDrag = true;
  Gui::RenderRect m_picture;
  bool m_angleKnown = false;
  float m_current = 0.0f;
  float m_target = 0.0f;
};
