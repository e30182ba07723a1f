#pragma once
// The drawn model of a placed object.

#include "engine/core/QyNodePtr.h"

class XQMatrix4;

/// The model a placed object draws, over engine nodes. Only what saved games
/// use exists so far.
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
};
