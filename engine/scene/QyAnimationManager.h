#pragma once
// The engine's animation manager.

#include "engine/core/QyManagerBase.h"
#include "engine/core/QyNodePtr.h"
#include "engine/core/QySceneLinks.h"

/// Owns the animation nodes. New transform instances without an animator
/// take its current animator (`QyDefTransformNode::InitInstanceTransform`).
///
/// So far it holds the current animator. Main thread only.
class QyAnimationManager : public QyManagerBase, public QyAnimatorLinks {
 public:
  QyAnimationManager();
  ~QyAnimationManager() override;

  /// The animation manager, or null.
  static QyAnimationManager* Find() { return ms_pInstance; }

  /// The current animator node, or null.
  QyNodeBase* GetCurrentAnimator() const final { return m_ptrCurrentAnimator.Get(); }
  /// Holds the animator (counted), or clears it for null.
  void SetCurrentAnimator(QyNodeBase* animator) { m_ptrCurrentAnimator.Reset(animator); }

 private:
  static QyAnimationManager* ms_pInstance;
  QyNodePtr m_ptrCurrentAnimator;
};
