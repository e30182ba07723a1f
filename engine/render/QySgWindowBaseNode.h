#pragma once
// The base of window nodes: a render target with the scene roots drawn into it.

#include <cstdint>

#include "engine/core/QyNodePtrArray.h"
#include "engine/core/QySgNode.h"

/// A window node. So far it keeps the list of scene roots whose trees its
/// render step draws. Main thread only.
class QySgWindowBaseNode : public QySgNode {
 public:
  QySgWindowBaseNode() = default;

  /// Appends `root` to the scene roots; the list takes its own reference.
  /// Never fails (a null root is ignored).
  void AddSceneRoot(QySgNode* root);
  /// The scene roots, in the order they were added.
  const QyNodePtrArray& GetSceneRoots() const { return m_aSceneRoots; }

 private:
  QyNodePtrArray m_aSceneRoots{16};
};
