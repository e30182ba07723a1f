#pragma once
// The manager of the scene nodes and of the shared draw state.

#include <cstdint>

#include "engine/core/QyManagerBase.h"
#include "engine/core/QyNodePtr.h"
#include "engine/core/QySceneLinks.h"

class QySgNode;
class QySgSceneNode;
struct QySharedRenderState;

/// The editor icon of the scene classes.
inline constexpr const char* QY_SCENE_ICON = "Icons/QyLevelNode.bmp";

/// Owns the scene nodes: the roots of the trees that windows draw. At
/// start-up it makes the two standing scenes, "QyDefaultScene" (the game's
/// world, drawn by "QyDefaultWindow") and "QyPreviewScene" (the overlay's
/// selection, drawn by "QyPreviewWindow"); `CreateScene` makes others.
///
/// It reaches the renderer's shared draw state (`GetRenderState`): the
/// scene, area and node being drawn and the matrices of the node being
/// drawn, valid only while a scene draws.
///
/// Named "QySceneGraphManager"; its Init stores priority -945, which moves
/// nothing (the managers are sorted before any Init). One static object,
/// made by the engine's bootstrap; the first one made is the one `Find`
/// answers. Main thread only.
class QySceneGraphManager : public QyManagerBase, public QySceneLinks {
 public:
  /// The first scene-graph manager made becomes the one `Find` answers.
  QySceneGraphManager();
  ~QySceneGraphManager() override;

  /// The scene-graph manager, or null.
  static QySceneGraphManager* Find() { return ms_pInstance; }

  /// Registered with tag "QSCM", parent `QyManagerBase`, manager the static
  /// scene-graph manager, and a new prototype, which is no manager.
  QY_DECLARE_MANAGER_CLASS(QySceneGraphManager);
  /// The editor menu entry "Add Scene" (a `QyDefSceneNode`) and the icon.
  void RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* menu) override;

  /// Names the manager, takes its class's identity, stores priority -945
  /// and lists the scene classes; 1.
  int Init() override;
  /// Makes the standing scenes and hands each to its window (an engine
  /// assertion when a window is missing); 1.
  int PostInit() override;
  /// Detaches the preview and the default scene from their parents, then
  /// the manager's pre-shutdown.
  void PreShutdown() override;
  /// Drops the default and the current scene, then the manager shutdown.
  void Shutdown() override;
  /// Nothing to draw or update.
  void DebugRender() override {}
  void Render() override {}
  void Update() override {}

  /// A new scene without name at the head of the runtime list; the caller's
  /// reference.
  QyNodePtr CreateScene();

  /// A counted reference to the default scene, or null when there is none.
  QyNodePtr GetDefaultScene() const final { return m_ptrDefaultScene; }
  /// Holds `scene` (counted) as the default scene; null lets it go.
  void SetDefaultScene(QySgNode* scene);
  /// A counted reference to the preview scene, or null.
  QyNodePtr GetPreviewScene() const { return m_ptrPreviewScene; }

  /// The shared draw state.
  static QySharedRenderState& GetRenderState();

  /// The process-wide scene-rendering switch: while it is set, no scene
  /// draws (the overlay's R key flips it).
  static bool IsSceneTreeDrawingOff() { return ms_bSceneTreeDrawingOff; }
  static void ToggleSceneTreeDrawing() { ms_bSceneTreeDrawingOff = !ms_bSceneTreeDrawingOff; }

 private:
  static QySceneGraphManager* ms_pInstance;
  static inline bool ms_bSceneTreeDrawingOff = false;
  QyNodePtr m_ptrDefaultScene;
  QyNodePtr m_ptrPreviewScene;
};
