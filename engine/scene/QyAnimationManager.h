#pragma once
// The engine's animation manager.

#include "engine/core/QyManagerBase.h"
#include "engine/core/QyNodePtr.h"
#include "engine/core/QySceneLinks.h"

/// The editor icon of the animation classes.
inline constexpr const char* QY_ANIMATOR_ICON = "Icons/QyAnimatorNode.bmp";

/// Owns the animation classes: the animator headers, definitions and
/// runtime animators, and the animation streams. New transform instances
/// without an animator take its current animator
/// (`QyDefTransformNode::InitInstanceTransform`); it is set only while an
/// animator definition instances its children.
///
/// Named "QyAnimationManager" from its construction. One static object,
/// made by the engine's bootstrap; the first one made is the one `Find`
/// answers. The prototype its class registration makes is no manager. Main
/// thread only.
class QyAnimationManager : public QyManagerBase, public QyAnimatorLinks {
 public:
  QyAnimationManager();
  ~QyAnimationManager() override;

  /// The animation manager, or null.
  static QyAnimationManager* Find() { return ms_pInstance; }

  /// Registered with tag "QANM", parent `QyManagerBase`, manager the static
  /// animation manager, and a new prototype.
  QY_DECLARE_MANAGER_CLASS(QyAnimationManager);

  /// Names the manager, takes its class's identity, lists the animator
  /// headers, the stream classes and the animator classes (in the order
  /// `QyDefAnimatorHeader`, `QySgAnimatorHeader`, `QyResAnimStreamNode`,
  /// `QyDefAnimHeader`, `QyDefAnimStreamNode`, `QyDefAnimatorNode`,
  /// `QySgAnimatorNode`, `QySgAnimStreamNode`), sets its icon and its
  /// class flag 30; 1.
  int Init() override;
  /// Nothing to draw or update.
  void Render() override {}
  void Update() override {}

  /// The current animator node, or null.
  QyNodeBase* GetCurrentAnimator() const final { return m_ptrCurrentAnimator.Get(); }
  /// Holds the animator (counted), or clears it for null.
  void SetCurrentAnimator(QyNodeBase* animator) { m_ptrCurrentAnimator.Reset(animator); }

  /// Drops the current animator, then the manager shutdown.
  void Shutdown() override;

 private:
  static QyAnimationManager* ms_pInstance;
  QyNodePtr m_ptrCurrentAnimator;
};
