#pragma once
// The runtime node of an entity (a drawn, possibly animated model).

#include "engine/render/QySgRenderNode.h"

class QySgAnimatorNode;

/// A runtime entity: a drawn node that an animator may drive; class tag
/// "QSEN", owned by the entity manager.
///
/// So far it carries its class registration and reaches its animator. Main
/// thread only.
class QySgEntityNode : public QySgRenderNode {
 public:
  /// An entity with the identity of its class's descriptor and no
  /// animator.
  QySgEntityNode();
  ~QySgEntityNode() override;

  QY_DECLARE_CLASS(QySgEntityNode);

  /// The animator that drives the entity (its animator link, when that is a
  /// `QySgAnimatorNode`), or null. The animator's arrays are the entity's
  /// animation state, which saved games copy as they are.
  QySgAnimatorNode* GetAnimatorNode() const;
};
