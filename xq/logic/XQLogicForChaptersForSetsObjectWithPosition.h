#pragma once
// The typed part of a positioned logic object of the sets level.

#include <cstdint>
#include <memory>

#include "xq/logic/XQLogicObjectNoPosition.h"

class XQCollisionModel;
class XQLocationTag;
class XQMatrix4;
class XQModel;
class XQObjectForSetsRW;
class XQVector3;

/// The typed part of a positioned logic object: it owns the object's graphic
/// object (made with the part), its model, and the collision model and
/// second model derived parts give it. Its place and drawing settings live in
/// the owner's state variables: "position_x/y/z", "pan", "tilt", "roll",
/// "is_position_valid", "render_priority", "render_mode",
/// "is_affected_by_shadow", "casts_shadow", "is_visible",
/// "is_collisions_enabled", "shadow_strength", "shadow_radius".
class XQLogicForChaptersForSetsObjectWithPosition : public XQLogicObjectNoPosition {
 public:
  /// Asserts "ptrOwnerLogicObject".
  explicit XQLogicForChaptersForSetsObjectWithPosition(XQLogicObject* ptrOwnerLogicObject);
  /// `RemoveModel`, then the graphic object goes.
  ~XQLogicForChaptersForSetsObjectWithPosition() override;

  /// Nothing.
  void PerFrame() override {}
  /// Writes position and angles of the graphic object's transform into the
  /// owner's variables. Asserts "!!objectName".
  void StoreStateInVariables() override;
  /// The floats it stores (with a graphic object), the values it would store
  /// in them finite, and the boolean "is_position_valid" a restore reads for
  /// every positioned object.
  bool HasStateVariables(XQStateVariables& vars) const override;
  /// Makes the graphic object. Asserts "!m_ptrGraphicObject" before and
  /// "m_ptrGraphicObject" after.
  virtual void CreateGraphicObject();
  /// The translation of the graphic object's transform.
  virtual void GetPosition(XQVector3& out);
  virtual XQModel* GetModel() { return m_ptrModel; }
  /// Called after the object was placed; nothing here.
  virtual void OnPositioned() {}
  /// Loads the model file of that name: the current section's when it can be
  /// opened, else the global one; neither is fatal "Could not find model
  /// "%s".\nTried "%s" (section),\nthen "%s" (global).\n". The name becomes
  /// a path: one that is not plain is fatal "Invalid model name '%s'" and
  /// nothing is built from it. Asserts "loadNameModel", "strlen(
  /// loadNameModel ) > 0", "loadNameAnimations", "m_ptrGraphicObject",
  /// "!m_ptrModel".
  virtual void LoadModel(const char* loadNameModel, const char* loadNameAnimations);
  /// Takes the model (owned), gives it to the graphic object with the
  /// drawing settings of the owner's variables, and registers the graphic
  /// object with the object manager.
  virtual void SetModel(XQModel* model);
  /// Drops, in order, the collision model, the object manager's hold, the
  /// model and the second model; each one owned is deleted.
  virtual void RemoveModel();
  /// When "is_position_valid" is true: the transform from the position and
  /// angle variables. Without one of them, or with one of another type,
  /// the object stays where it is.
  virtual void RestorePositionFromVariables();
  /// The tag the object was placed at; nothing here.
  virtual void OnLocationTag(const XQLocationTag& /*tag*/) {}

  /// The graphic object's transform; the object counts as placed.
  void SetTransform(const XQMatrix4& transform);
  void ClearPositionSet() { m_isPositionSet = 0; }
  bool IsPositionSet() const { return m_isPositionSet != 0; }

  XQObjectForSetsRW* GetGraphicObject() const { return m_ptrGraphicObject.get(); }

 protected:
  std::unique_ptr<XQObjectForSetsRW> m_ptrGraphicObject;
  XQCollisionModel* m_ptrCollisionModel = nullptr;
  XQModel* m_ptrSecondModel = nullptr;
  std::int32_t m_isPositionSet = 0;
  XQModel* m_ptrModel = nullptr;

 private:
  // The place variables' values of the graphic object's transform, in the
  // order position x, y, z, then pan, tilt, roll.
  void PlaceValues(float (&values)[6]) const;
};
