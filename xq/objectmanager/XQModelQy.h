#pragma once
// A model over an engine entity instance.

#include "xq/objectmanager/XQModel.h"

/// The adventure-layer model of an engine entity instance: made empty, then
/// given its entity, on which it holds a counted reference.
class XQModelQy : public XQModel {
 public:
  XQModelQy() = default;

  /// Takes a reference on the entity instance (null lets go of it).
  void SetEntity(QyNodePtr entity) { m_entity = std::move(entity); }

  QyNodePtr GetEntity() override { return m_entity; }
  /// An entity model has no second node.
  QyNodePtr GetSecondNode() override { return {}; }
  /// Writes the transform into the entity's local matrix.
  void SetLocalTransform(const XQMatrix4& transform, int flag) override;

 private:
  QyNodePtr m_entity;
};
