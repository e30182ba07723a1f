#pragma once
// The manager of the scene nodes.

#include "engine/core/QyManagerBase.h"
#include "engine/core/QyNodePtr.h"
#include "engine/core/QySceneLinks.h"

class QySgNode;

/// Owns the scene nodes, among them the default scene ("QyDefaultScene"),
/// the world's root that holds what is placed nowhere else.
///
/// So far it keeps the default scene that the project builder hangs nodes
/// under; making the standing scenes comes with the scene graph. Main
/// thread only.
class QySceneGraphManager : public QyManagerBase, public QySceneLinks {
 public:
  /// The first scene-graph manager made becomes the one `Find` answers.
  QySceneGraphManager();
  ~QySceneGraphManager() override;

  /// The scene-graph manager, or null.
  static QySceneGraphManager* Find() { return ms_pInstance; }

  /// A counted reference to the default scene, or null when there is none.
  QyNodePtr GetDefaultScene() const final { return m_ptrDefaultScene; }
  /// Holds `scene` (counted) as the default scene; null lets it go.
  void SetDefaultScene(QySgNode* scene);

  /// The process-wide scene-tree drawing switch: while it is set, scene
  /// instances draw nothing of their trees (the overlay's R key flips it).
  static bool IsSceneTreeDrawingOff() { return ms_bSceneTreeDrawingOff; }
  static void ToggleSceneTreeDrawing() { ms_bSceneTreeDrawingOff = !ms_bSceneTreeDrawingOff; }

 private:
  static QySceneGraphManager* ms_pInstance;
  static inline bool ms_bSceneTreeDrawingOff = false;
  QyNodePtr m_ptrDefaultScene;
};
