#pragma once
// The definition of a follow spline.

#include <cstdint>

#include "engine/common/QyString.h"
#include "engine/core/QyDefTransformNode.h"
#include "engine/core/QyNodePtr.h"

class QyNodeBase;

/// A flight along a cubic Bezier curve: what rides along, the trail drawn
/// behind the flying point, what happens at the end, and the named nodes
/// that give the control points. The names resolve at each launch (each
/// only while unresolved and of the right class) and stay resolved, by
/// counted references, until the definition is released.
///
/// Stored form after the transform part (little-endian, 364 bytes in all):
///
/// | offset | size | content                                                        |
/// |--------|------|----------------------------------------------------------------|
/// | 268    | 4    | `m_uiFlags` (the eight flags, bits below)                      |
/// | 272    | 4    | "TracerCol" (vertex-colour layout, alpha in the high byte)     |
/// | 276    | 8    | "TracerThickness", "TracerLength"                              |
/// | 284    | 12   | the slots of "TracerMaterial", "SpawnDefUid", "EndSpawnDefUid" |
/// | 296    | 4    | "EndSpawnCleanupWait"                                          |
/// | 300    | 16   | the slots of "CPUidA" .. "CPUidD"                              |
/// | 316    | 16   | "CPRandRadiusA" .. "CPRandRadiusD"                             |
/// | 332    | 4    | "FlightTime"                                                   |
/// | 336    | 28   | the resolved references (not read)                             |
///
/// Texts are reached through the fix-up table. Main thread only.
class QyDefFollowSplineNode : public QyDefTransformNode {
 public:
  enum StoredFollowOffset : std::uint32_t {
    STORED_FLAGS = 268,
    STORED_TRACER_COL = 272,
    STORED_TRACER_THICKNESS = 276,
    STORED_TRACER_LENGTH = 280,
    STORED_TRACER_MATERIAL = 284,
    STORED_SPAWN_DEF = 288,
    STORED_END_SPAWN_DEF = 292,
    STORED_END_CLEANUP_WAIT = 296,
    STORED_CP_UID = 300,
    STORED_CP_RAND_RADIUS = 316,
    STORED_FLIGHT_TIME = 332,
    STORED_FOLLOW_SIZE = 364,
  };
  /// The bits of `m_uiFlags`.
  enum Flag : std::uint32_t {
    TRACER = 1u << 0,
    SPAWN_INST = 1u << 1,
    SPEED_COMPENSATION = 1u << 2,
    DISABLE_SPAWNED_AT_END = 1u << 3,
    CLEANUP_SPAWNED_AT_END = 1u << 4,
    END_SPAWN_INST = 1u << 5,
    END_SPAWN_CLEANUP = 1u << 6,
    ORIENT_SPAWN_ON_CURVE = 1u << 7,
  };

  /// An object with the identity of its class's descriptor and the defaults.
  QyDefFollowSplineNode();

  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDefFollowSplineNode);

  /// The transform part, then the table above; false (nothing of this part
  /// changed) for a block short of 364 bytes or a name that does not end
  /// inside the block.
  bool LoadStoredFields() override;
  /// A new `QySgFollowSplineNode` under `parent`.
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;
  /// Drops the resolved references and clears the control and spawn names
  /// and the random radii, then the transform definition's release.
  void OnRelease() override;

  /// Looks up every unresolved name that is not empty: the control nodes
  /// (transform nodes), the spawn and end-spawn definitions (transform
  /// definitions) and the trail material (a material definition).
  void ResolveReferences();
  /// The trail material, looked up first while unresolved; null without one.
  QyNodeBase* GetTracerMaterial();

  bool Has(Flag flag) const { return (m_uiFlags & flag) != 0; }
  QyNodeBase* GetControlNode(int i) const { return m_ptrControl[i].Get(); }
  QyNodeBase* GetSpawnDef() const { return m_ptrSpawnDef.Get(); }
  QyNodeBase* GetEndSpawnDef() const { return m_ptrEndSpawnDef.Get(); }

  std::uint32_t m_uiFlags = 0;
  std::uint32_t m_uiTracerCol = 0x80808080u;
  float m_fTracerThickness = 1.0f;
  float m_fTracerLength = 1.0f;
  QyString m_strTracerMaterial;
  QyString m_strSpawnDefUid;
  QyString m_strEndSpawnDefUid;
  float m_fEndSpawnCleanupWait = 1.0f;
  QyString m_strCPUid[4];
  float m_fCPRandRadius[4] = {};
  float m_fFlightTime = 1.0f;

 private:
  void ResolveTracerMaterial();

  QyNodePtr m_ptrControl[4];
  QyNodePtr m_ptrSpawnDef;
  QyNodePtr m_ptrEndSpawnDef;
  QyNodePtr m_ptrTracerMaterial;
};
