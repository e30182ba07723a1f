#pragma once
// The game's base of the typed parts with a position.

#include <memory>

#include "xq/logic/XQLogicForChaptersForSetsObjectWithPosition.h"

/// The game's positioned typed part: a plain placed object as its graphics
/// object. The base of every positioned typed part of the game.
class ZORLogicObjectWithPosition : public XQLogicForChaptersForSetsObjectWithPosition {
 public:
  explicit ZORLogicObjectWithPosition(XQLogicObject* ptrOwnerLogicObject)
      : XQLogicForChaptersForSetsObjectWithPosition(ptrOwnerLogicObject) {}

  /// Asserts "!m_ptrGraphicObject"; makes an `XQObjectForSetsRW` (asserts
  /// "m_ptrGraphicObject").
  void CreateGraphicObject() override;
  /// An object's "max_lights", when it has one, must be a single integer
  /// (asserts "dataType == XQ_NDT_INTEGER" and "numElements ==
  /// XQNDS_NOT_AN_ARRAY"); every positioned part checks it once its graphics
  /// object is made.
  void CheckLightSetting();
  /// The framework's model load, then a collision model of one polygonal
  /// level that holds a new dynamic collision unit of the loader (asserts
  /// "!m_ptrGraphicObject->GetCollisionModel()" and "!m_ptrCollisionModel"
  /// before), then the second model "OBJECT_s0.qpc" of the section, else of
  /// "global", when one exists (none is normal). The models take the
  /// object's placement again.
  void LoadModel(const char* loadNameModel, const char* loadNameAnimations) override;

 protected:
  /// Makes `object` the graphics object, asserting "!m_ptrGraphicObject"
  /// before and `check` (the object's name in the assertion) after, then
  /// `CheckLightSetting`.
  void TakeGraphicObject(std::unique_ptr<XQObjectForSetsRW> object, const char* check);
};
