#pragma once
// The user data that links an engine node of a model back to the framework.

#include <cstdint>

#include "engine/core/QyDummyBaseClass.h"

class QyNodeBase;
class XQLogicObject;
class XQObject;

/// Attached by a model to its root entity and every transform node below
/// it: the logic object the loader gave the model, the placed object that
/// owns it and the bone collision sphere of the model (none of them owned);
/// all null when made, with the integer tag the object gives it (0 when
/// made). The node that holds it deletes it when it drops it.
class XQInstanceUserData : public QyDummyBaseClass {
 public:
  /// Deletes the user data: the node lets go of it.
  void Discard() override { delete this; }

  XQLogicObject* m_value = nullptr;
  XQObject* m_ownerObject = nullptr;
  QyNodeBase* m_boneCollisionSphere = nullptr;
  std::int32_t m_tag = 0;
};
