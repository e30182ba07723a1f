#pragma once
// The model of an interactable-model screen: its parts, its view and the
// glide of the view to a chosen part.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/QyNodePtr.h"
#include "xq/maths/XQVector3.h"

class QyDefFileNode;
class QySgEntityNode;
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
/// an engine: a model made by `Load` holds the file's entity under the
/// owner's model scene root, with a node beside it through which the
/// engine's render and update walks drive `Render` and `Update`. Main
/// thread only.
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
  /// The length of the pick ray and the body groups it selects (pickable
  /// 0x80000 and collidable 0x20000).
  static constexpr float kRayLength = 1000.0f;
  static constexpr std::uint32_t kPickMask = 0xa0000;
  /// The tag of the light that lights the model.
  static constexpr const char* kLightTag = "interactable_light";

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

  /// The model `name` of `folder` for `owner` from the engine: the file
  /// folder + name found through the platform's files and loaded by the
  /// engine's file manager; its first entity definition gives the model,
  /// whose instance (the entity root) is placed and hung, with this
  /// model's node, under the owner's model scene root; the whole bounds
  /// frame the default view; the light tagged "interactable_light" is
  /// taken. A file without an entity is fatal ("Error no valid entitys in
  /// interactable model %s"); when the reporter returns, an empty model
  /// stands in.
  static std::unique_ptr<ZORInteractableModel> Load(ZORInteractableModelBase* owner, const char* name,
                                                    const char* folder, float framingMargin);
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

  /// The part that the pick ray through the screen point (x, y), in the
  /// windows' virtual units (0 to 1000 across), hits first: the ray from
  /// the owner's camera, 1000 long, meeting bodies of both the pickable and
  /// the collidable group. False without one (or without an engine).
  bool PartAt(float x, float y, Part& part) const;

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

  // --- The engine's side (null without an engine) ---

  /// The loaded data file, the instance of its model entity and the node
  /// the engine walks.
  QyDefFileNode* GetFile() const;
  QySgEntityNode* GetEntityRootNode() const;
  QySgNode* GetNode() const;
  /// The light tagged "interactable_light" and its depth (1 without it).
  QySgNode* GetLight() const;
  float GetLightDepth() const { return m_lightDepth; }

 protected:
  /// The engine's side: the part under the cursor ray (false: none), the
  /// click, the parts' pick bits and opacity, and the camera and light.
  virtual bool FindPartUnderCursor(Part& part);
  virtual bool IsClicked();
  virtual void ClearClick();
  virtual void ClearPickBits();
  /// The runtime entity of the model's root (none without an engine).
  virtual QySgNode* GetEntityRoot() const;
  virtual void SetOpacity(float opacity);
  virtual void WriteCamera();
  /// The light follows the eye; the mouse controller refreshes its cursor
  /// while the owner is active.
  virtual void MoveLight();
  virtual void RefreshCursor();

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
  QyNodePtr m_ptrFile;
  QyNodePtr m_ptrEntityRoot;
  QyNodePtr m_ptrNode;
  QyNodePtr m_ptrLight;
  float m_lightDepth = 1.0f;
};
