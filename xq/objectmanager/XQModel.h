#pragma once
// The drawn model of a placed object.

#include "engine/core/QyNodePtr.h"

class XQLogicObject;
class XQMatrix4;
class XQRenderer;

/// The model a placed object draws, over engine nodes. So far what saved
/// games and the logic use exists.
class XQModel {
 public:
  XQModel() = default;
  virtual ~XQModel() = default;
  XQModel(const XQModel&) = delete;
  XQModel& operator=(const XQModel&) = delete;

  /// A counted reference to the model's engine entity (a `QySgEntityNode`),
  /// null when there is none.
  virtual QyNodePtr GetEntity() = 0;
  /// A counted reference to the model's second engine node (a node with a
  /// local matrix), null when there is none.
  virtual QyNodePtr GetSecondNode() = 0;
  /// Places the model by the object's local transform; `flag` as the object
  /// was given it.
  virtual void SetLocalTransform(const XQMatrix4& transform, int flag) = 0;

  /// Names the logic object that owns the model instance (null: none), so
  /// that a pick of the model finds its logic object.
  virtual void CreateInstanceUserData(XQLogicObject* owner) { m_ownerLogicObject = owner; }
  XQLogicObject* GetOwnerLogicObject() const { return m_ownerLogicObject; }

  /// Draws the model with the renderer.
  virtual void Render(XQRenderer* renderer) { static_cast<void>(renderer); }
  /// Shows or hides the model.
  virtual void SetVisible(bool visible) { m_visible = visible; }
  bool IsVisible() const { return m_visible; }

 private:
  XQLogicObject* m_ownerLogicObject = nullptr;
  bool m_visible = true;
};
