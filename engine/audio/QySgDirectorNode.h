#pragma once
// The runtime director node.

#include "engine/core/QyNodePtr.h"
#include "engine/core/QySgTransformNode.h"

/// The runtime director node: it chooses which of its sounds plays and
/// starts it on `Trigger`. The sound it chose last is its current sound
/// node (a counted reference, null before the first choice). Main thread
/// only.
class QySgDirectorNode : public QySgTransformNode {
 public:
  /// An object with the identity of its class's descriptor and no current
  /// sound node.
  QySgDirectorNode();

  QY_DECLARE_CLASS(QySgDirectorNode);

  /// The sound node chosen last, or null.
  QySgNode* GetCurrentSound() const { return static_cast<QySgNode*>(m_ptrCurrentSound.Get()); }
  /// Holds `sound` (null clears) as the current sound node.
  void SetCurrentSound(QySgNode* sound) { m_ptrCurrentSound.Reset(sound); }

 private:
  QyNodePtr m_ptrCurrentSound;
};
