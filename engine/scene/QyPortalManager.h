#pragma once
// The engine's portal manager: which areas the camera can see.

#include <cstdint>
#include <vector>

#include "engine/common/QyFrustum.h"
#include "engine/common/QyVector3.h"
#include "engine/core/QyManagerBase.h"
#include "engine/scene/QyPortalPtrArray.h"

class QyPortal;
class QySgAreaNode;
class QySgCameraNode;
class QySgNode;

/// Bits of the portal manager's debug word.
enum : std::uint32_t {
  /// Portal debugging on.
  QY_PORTAL_DEBUG = 0x1,
  /// The camera used for portal culling is frozen.
  QY_PORTAL_FREEZE_CAMERA = 0x2,
};

/// Marks each frame the areas reached through portals from the camera's
/// area. Portal culling runs while the manager is enabled (base flag 0x1);
/// disabled, every area is drawn through the camera's whole view volume.
///
/// `ProcessScene` finds the area the camera stands in (following it through
/// the portals it crosses, or searching the scene's areas), then walks from
/// it through linked portals into neighbouring areas, clipping each portal
/// by the volume that reaches it and building a narrower volume behind it.
/// Each area reached is marked (0x200, 0x400) and receives the volumes it is
/// seen through. The walk keeps at most 100 entries on a fixed stack (99
/// walked), takes at most 1000 steps and passes a portal at most three
/// times a frame. Areas' portals are paired as areas are created
/// (`LinkArea`). Named "QyPortalManager" from its construction. Main thread
/// only.
class QyPortalManager : public QyManagerBase {
 public:
  /// Room of the walk's stack.
  static constexpr std::uint32_t STACK_SIZE = 100;
  /// Steps of one walk.
  static constexpr std::uint32_t MAX_STEPS = 1000;
  /// Passes of one portal in one frame.
  static constexpr std::uint32_t MAX_VISITS = 3;

  /// Clears base flag 0x8; 16 touched slots reserved.
  QyPortalManager();
  ~QyPortalManager() override;

  /// The portal manager, or null.
  static QyPortalManager* Find() { return ms_pInstance; }

  /// 100 touched slots reserved; 1.
  int Init() override;
  /// Every portal of every area definition draws itself.
  void DebugRender() override;

  /// The debug word (`QY_PORTAL_DEBUG`, `QY_PORTAL_FREEZE_CAMERA`): the
  /// manager's debug selection.
  std::uint32_t GetDebugBits() const { return GetDebugSelection(); }
  void SetDebugBits(std::uint32_t bits) { SetDebugSelection(bits); }

  /// The per-frame visibility pass of `scene` seen from `camera`: which of
  /// the scene's areas are visible and through which view volumes.
  virtual void ProcessScene(QySgNode* scene, QySgCameraNode* camera);

  /// Pairs the portals of a new area with those of every other area.
  void LinkArea(QySgAreaNode* area);
  /// Clears the links of every portal of the area's definition.
  void UnlinkArea(QySgAreaNode* area);
  /// Keeps the camera under the area it stands in: follows it through a
  /// portal of its area it crossed since the last frame, drops an area it
  /// has left, and without an area takes the area holding it (else the
  /// nearest by box centre) among `areas`, the scene's areas in child order.
  /// Whether an area is switched on (Enabled) does not enter into it; but
  /// the camera is hung under its area, as the area's first child, only
  /// while the area is on, and stands outside the tree while it is off (the
  /// update walk leaves out a switched-off area's subtree; a window
  /// refreshes a camera without a parent itself). A camera that finds no
  /// area keeps none and stays where it is.
  void UpdateCameraArea(QySgCameraNode* camera, const std::vector<QySgAreaNode*>& areas);
  /// Builds in `result` the volume seen through `portal` from `volume`: 1
  /// when clipped; 0 when `result` is a copy of `volume` (eye at the
  /// portal) or has no planes (portal seen from behind or clipped away).
  std::uint32_t ClipPortal(const QyPortal& portal, const QyFrustum& volume, QyFrustum& result) const;

  /// The debug listing's selected line (-1: none).
  std::int32_t GetSelectedLine() const { return m_iSelectedLine; }
  /// The number of passages the last walk accepted.
  std::uint32_t GetLastSteps() const { return m_uiLastSteps; }
  const QyPortalPtrArray& GetTouched() const { return m_aTouched; }

 private:
  struct WalkEntry {
    QySgAreaNode* m_pArea = nullptr;
    QyFrustum m_Volume;
    QyPortal* m_pSource = nullptr;
  };

  // The scene's areas in child order, from the first area the class
  // descriptors name (`m_bFirstArea`: there is one); read again only when
  // the scene's child list or the set of linked areas has changed since.
  const std::vector<QySgAreaNode*>& AreasOf(QySgNode* scene);
  // The disabled manager's pass: every area through the camera's whole view
  // volume; the last area holding the camera that is not excluded takes it,
  // hung in the tree as `UpdateCameraArea` hangs it.
  void MarkAllAreasVisible(QySgCameraNode* camera, const std::vector<QySgAreaNode*>& areas);
  void MarkPortallessAreasVisible(QySgCameraNode* camera, const std::vector<QySgAreaNode*>& areas);
  void Walk(QySgCameraNode* camera, QySgAreaNode* start);
  // The search of `UpdateCameraArea` for a camera without an area.
  static void SearchCameraArea(QySgCameraNode* camera, const std::vector<QySgAreaNode*>& areas,
                               const QyVector3& current);
  // Takes the camera out of the tree and gives it `area`; `HangCamera`
  // places it in the tree.
  static void GiveCameraArea(QySgCameraNode* camera, QySgAreaNode* area);
  static void HangCamera(QySgCameraNode* camera);

  static QyPortalManager* ms_pInstance;
  QyPortalPtrArray m_aTouched;
  WalkEntry m_aStack[STACK_SIZE];
  std::int32_t m_iSelectedLine = -1;
  std::uint32_t m_uiLastSteps = 0;
  // The kept area list, the scene and child-list stamp it was read from, and
  // the count of area links and unlinks it saw.
  std::vector<QySgAreaNode*> m_aAreas;
  const QySgNode* m_pAreasScene = nullptr;
  std::uint64_t m_uiAreasStamp = 0;
  std::uint64_t m_uiAreaLinks = 0;
  std::uint64_t m_uiAreasLinks = 0;
  bool m_bFirstArea = false;
};
