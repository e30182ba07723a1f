#pragma once
// The engine's area manager.

#include <cstdint>
#include <vector>

#include "engine/common/QyVector3.h"
#include "engine/core/QyManagerBase.h"
#include "engine/core/QyNodePtr.h"
#include "engine/core/QySceneLinks.h"
#include "engine/core/QySgNode.h"

class QyDefNode;
class QySceneDebugView;

/// Priority of the area manager.
inline constexpr std::int32_t QY_AREA_MANAGER_PRIORITY = -940;
/// The icon of the area classes.
inline constexpr const char* QY_AREA_ICON = "Icons/QyAreaNode.bmp";

/// Owns the area definitions and nodes; finds the area containing a point.
/// One static object, made by the engine's bootstrap; the first one made is
/// the one `Find` answers. Unlike the other managers it names itself
/// "QyAreaManager" and lists its classes when constructed; its Init gives it
/// its class's identity. Its debug selection starts with 0x10, so its runtime
/// nodes are debug-drawn whenever its debug drawing is on.
///
/// The four point lookups are inclusive on every axis and never answer an
/// excluded area (base flag 0x10000000). The runtime lookups scan an index of the
/// runtime areas' boxes kept in list order, rebuilt at the next lookup after
/// the runtime list changes, a runtime node takes another definition or any
/// area's bounds are edited; the node flags are read as they stand. An
/// answer whose node no longer has the definition indexed (one cleared
/// without `SetDefinition`) rebuilds the index first. Its debug drawing lists the debug
/// and game cameras' areas, the areas whose boxes overlap by more than 1%,
/// and the areas under the cursor. Main thread only.
class QyAreaManager : public QyManagerBase, public QyAreaLinks {
 public:
  QyAreaManager();
  ~QyAreaManager() override;

  /// The area manager, or null.
  static QyAreaManager* Find() { return ms_pInstance; }

  QY_DECLARE_MANAGER_CLASS(QyAreaManager);

  /// Takes the class's identity; 1.
  int Init() override;
  /// Clears the portal links of every runtime area, then the manager
  /// shutdown.
  void Shutdown() override;
  /// The diagnostics (while a debug view is set), then the nodes' debug
  /// drawing.
  void DebugRender() override;

  /// The first area definition in the definition list whose bounding box
  /// contains the point (both ends included); definitions with base flag
  /// 0x10000000 are skipped. A null handle when none contains it.
  QyNodePtr FindDefAreaAtPoint(const QyVector3& point) final;
  /// The first runtime area node in the runtime list whose definition's
  /// bounding box contains the point (both ends included); nodes with base
  /// flag 0x10000000 and nodes without an area definition are skipped. A null
  /// handle when none contains it.
  QyNodePtr FindAreaAtPoint(const QyVector3& point) final;
  /// As `FindAreaAtPoint`, among areas with a scene parent and base flag
  /// Enabled (0x1).
  QyNodePtr FindEnabledAreaAtPoint(const QyVector3& point);
  /// As `FindAreaAtPoint`, among areas with a scene parent.
  QyNodePtr FindInstancedAreaAtPoint(const QyVector3& point);

  /// Marks overlapping areas: clears state bit 1 of every area definition,
  /// then sets it on both definitions of every pair of runtime areas (with
  /// definitions, not excluded) whose boxes, shrunk to 99% about their
  /// centres, overlap (faces included). Calls `report` (when given) with
  /// each pair's names, earlier area first.
  void MarkOverlaps(void (*report)(void* user, const char* first, const char* second) = nullptr,
                    void* user = nullptr);

  /// Where the diagnostics take the cursor and write their text (not owned;
  /// null: no diagnostics).
  void SetDebugView(QySceneDebugView* view) { m_pDebugView = view; }
  QySceneDebugView* GetDebugView() const { return m_pDebugView; }

 private:
  static QyAreaManager* ms_pInstance;
  // The first runtime area, in list order, that passes `accept` and whose
  // definition holds the point.
  template <class Accept>
  QyNodePtr FindArea(const QyVector3& point, Accept accept);
  // A runtime area with an area definition, as it stood when indexed.
  struct IndexedArea {
    QyVector3 m_vMin;
    QyVector3 m_vMax;
    QySgNode* m_pNode;
    const QyDefNode* m_pDefinition;
  };
  // Rebuilds the index unless it is up to date.
  void RefreshIndex();
  std::vector<IndexedArea> m_aIndex;
  bool m_bIndexBuilt = false;
  std::uint32_t m_uiIndexedListVersion = 0;
  std::uint32_t m_uiIndexedDefinitionVersion = 0;
  std::uint32_t m_uiIndexedBoundsEdits = 0;
  void DrawDiagnostics(QySceneDebugView& view);
  QySceneDebugView* m_pDebugView = nullptr;
};
