#pragma once
// The model of an interactable-model screen: its parts, its view and the
// glide of the view to a chosen part.

#include <cstdint>
#include <string>

#include "xq/maths/XQVector3.h"

class QySgNode;
class ZORInteractableModelBase;

/// The model a screen shows (`ZORInteractableModelBase`), placed at
/// (0, -1000, 0), away from the sets. Its parts are entities whose names
/// begin with the entity prefix; a part's name for the screens is the
/// entity's name without it. Each render step it takes the part under the
/// cursor: hovering names it, a click selects it and starts a one-second
/// glide of the view to frame it; each update step advances the glide.
/// The engine's side (the loaded file, the pick, the camera and the light)
/// goes through the virtual operations, so that the rules can run without
/// an engine. Main thread only.
class ZORInteractableModel {
 public:
  /// Where the model stands.
  static constexpr float kPlacementY = -1000.0f;
  /// The prefix of the parts' entity names, and the name of a nameless one.
  static constexpr const char* kEntityPrefix = "QyEntity_Uid_";
  static constexpr const char* kNoName = "NoName";
  /// The default view's yaw and pitch, in degrees.
  static constexpr float kDefaultYaw = 90.0f;
  static constexpr float kDefaultPitch = 7.5f;
  /// The widest sideways turn of the view to a selected part, in degrees.
  static constexpr float kMaxYawOffset = 12.5f;

  /// An axis-aligned box in the world (after placement).
  struct Box {
    XQVector3 minimum{0.0f, 0.0f, 0.0f};
    XQVector3 maximum{0.0f, 0.0f, 0.0f};
    XQVector3 Centre() const;
  };
  /// A part as the pick finds it: its entity's definition (which tells two
  /// parts apart), that definition's name (null: none) and its bounds.
  struct Part {
    const void* definition = nullptr;
    const char* entityName = nullptr;
    Box bounds;
  };

  /// A model named `name` of `owner` whose whole bounds (placed) are
  /// `bounds`, framed with `framingMargin` added: the default view.
  ZORInteractableModel(ZORInteractableModelBase* owner, std::string name, const Box& bounds,
                       float framingMargin);
  virtual ~ZORInteractableModel();
  ZORInteractableModel(const ZORInteractableModel&) = delete;
  ZORInteractableModel& operator=(const ZORInteractableModel&) = delete;

  // --- The rules, engine aside ---

  /// The unit view direction of a yaw and a pitch in degrees, turned back
  /// a quarter turn about x into the model's frame.
  static XQVector3 ViewDirection(float yawDegrees, float pitchDegrees);
  /// The distance at which the camera frames `box`: the smaller of the
  /// heights' and widths' distances for the whole model, the larger for a
  /// part.
  static float FramingDistance(const Box& box, bool whole);
  /// The screens' name of an entity name (null: "NoName"): what follows the
  /// entity prefix's length, empty for a shorter name.
  static std::string PartName(const char* entityName);
  /// The sideways turn of the view to a part centred at `x`: 12.5 degrees
  /// at the model's edge, 0 at its centre, negative to its left; 0 for a
  /// model without width.
  float YawOffset(float x) const;

  /// The default view at once; no glide; hover and the mouse back on.
  void ResetView();
  /// A glide from the current view back to the default; hover and the
  /// mouse back on.
  void ReturnToDefaultView();
  /// No part may be picked; with `pickable` the owner marks the pickable
  /// ones again. The hovered part is dropped.
  void SetPickable(bool pickable);
  /// Every part transparent.
  void ClearOpacity();
  /// One render step with `underCursor` (null: none) the part under the
  /// cursor and `clicked` whether the player clicked: text, cursor and
  /// selection.
  void Pick(const Part* underCursor, bool clicked);
  /// One update step: the parts take the owner's fade, the camera the
  /// current view, and a glide advances by `frameTime` seconds.
  void Advance(float frameTime);

  /// Render and update as the engine drives them: the pick through the
  /// cursor ray and the input policy's click; the engine's frame time.
  void Render();
  void Update(float frameTime);

  // --- State ---

  const std::string& GetName() const { return m_name; }
  bool IsAnimating() const { return m_animating != 0; }
  float GetProgress() const { return m_progress; }
  const XQVector3& GetEye() const { return m_eye; }
  const XQVector3& GetDirection() const { return m_direction; }
  const XQVector3& GetDefaultEye() const { return m_defaultEye; }
  const XQVector3& GetDefaultDirection() const { return m_defaultDirection; }
  const XQVector3& GetTargetEye() const { return m_targetEye; }
  const XQVector3& GetTargetDirection() const { return m_targetDirection; }
  bool IsHoverEnabled() const { return m_hoverEnabled != 0; }
  bool WantsMouse() const { return m_mouse != 0; }
  bool IsSelected() const { return m_selected != 0; }
  void ClearSelected() { m_selected = 0; }
  const std::string& GetSelectedName() const { return m_selectedName; }
  const void* GetHoveredPart() const { return m_hovered; }
  bool IsPickable() const { return m_pickable; }
  const XQVector3& GetCentre() const { return m_centre; }
  float GetHalfWidth() const { return m_halfWidth; }
  float GetHalfHeight() const { return m_halfHeight; }
  /// The opacity the parts were given last.
  float GetOpacity() const { return m_opacity; }

 protected:
  /// The engine's side: the part under the cursor ray (false: none), the
  /// click, the parts' pick bits and opacity, and the camera and light.
  virtual bool FindPartUnderCursor(Part& part);
  virtual bool IsClicked();
  virtual void ClearClick();
  virtual void ClearPickBits() {}
  /// The runtime entity of the model's root (none without an engine).
  virtual QySgNode* GetEntityRoot() const { return nullptr; }
  virtual void SetOpacity(float opacity) { m_opacity = opacity; }
  virtual void WriteCamera() {}

  ZORInteractableModelBase* Owner() const { return m_owner; }

 private:
  ZORInteractableModelBase* m_owner;
  std::string m_name;
  std::int32_t m_animating = 0;
  float m_progress = 0.0f;
  XQVector3 m_startEye{0.0f, 0.0f, 0.0f};
  XQVector3 m_targetEye{0.0f, 0.0f, 0.0f};
  XQVector3 m_startDirection{0.0f, 0.0f, 0.0f};
  XQVector3 m_targetDirection{0.0f, 0.0f, 0.0f};
  XQVector3 m_eye{0.0f, 0.0f, 0.0f};
  XQVector3 m_direction{0.0f, 0.0f, 0.0f};
  XQVector3 m_defaultEye{0.0f, 0.0f, 0.0f};
  XQVector3 m_defaultDirection{0.0f, 0.0f, 0.0f};
  std::int32_t m_hoverEnabled = 1;
  std::int32_t m_mouse = 1;
  const void* m_hovered = nullptr;
  bool m_pickable = false;
  std::int32_t m_selected = 0;
  std::string m_selectedName;
  XQVector3 m_centre{0.0f, 0.0f, 0.0f};
  float m_halfWidth = 0.0f;
  float m_halfHeight = 0.0f;
  float m_opacity = 1.0f;
};
