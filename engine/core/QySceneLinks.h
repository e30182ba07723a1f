#pragma once
// What the core's loaders ask of the scene managers, which live above the core.

#include "engine/common/QyVector3.h"
#include "engine/core/QyNodePtr.h"

class QyNodeBase;

/// The area lookups of the data-package loader and the project builder. The
/// area manager implements them and publishes itself while it is the one
/// its `Find` answers.
class QyAreaLinks {
 public:
  /// The published area lookups, or null while there is no area manager.
  static QyAreaLinks* Find() { return ms_pCurrent; }
  /// The area definition containing the point, or null.
  virtual QyNodePtr FindDefAreaAtPoint(const QyVector3& point) = 0;
  /// The runtime area node containing the point, or null.
  virtual QyNodePtr FindAreaAtPoint(const QyVector3& point) = 0;

 protected:
  ~QyAreaLinks() = default;
  static inline QyAreaLinks* ms_pCurrent = nullptr;
};

/// The default scene that the project builder hangs unplaced instances
/// under. The scene-graph manager implements it and publishes itself while
/// it is the one its `Find` answers.
class QySceneLinks {
 public:
  /// The published scene lookups, or null while there is no scene-graph
  /// manager.
  static QySceneLinks* Find() { return ms_pCurrent; }
  /// A counted reference to the default scene, or null.
  virtual QyNodePtr GetDefaultScene() const = 0;

 protected:
  ~QySceneLinks() = default;
  static inline QySceneLinks* ms_pCurrent = nullptr;
};

/// The current animator that new transform instances take. The animation
/// manager implements it and publishes itself while it is the one its `Find`
/// answers.
class QyAnimatorLinks {
 public:
  /// The published animator source, or null while there is no animation
  /// manager.
  static QyAnimatorLinks* Find() { return ms_pCurrent; }
  /// The current animator node, or null.
  virtual QyNodeBase* GetCurrentAnimator() const = 0;

 protected:
  ~QyAnimatorLinks() = default;
  static inline QyAnimatorLinks* ms_pCurrent = nullptr;
};
