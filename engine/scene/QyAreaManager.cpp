/*
 * Answers which area holds a point and reports areas whose boxes overlap. Definition lookups walk
 * the definition list directly, while the runtime lookups share one scan over cached boxes, which
 * RefreshIndex rebuilds when any of three change counters differs. Flags and parents are read from
 * the live nodes during that scan, so changing them needs no rebuild. The debug drawing first
 * refreshes the overlap bits on the definitions and then reads them back for its listing, so its
 * steps must keep their order.
 */
#include "engine/scene/QyAreaManager.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyCameraManager.h"
#include "engine/scene/QyDefAreaHeader.h"
#include "engine/scene/QyDefAreaNode.h"
#include "engine/scene/QyPortalManager.h"
#include "engine/scene/QySceneDebugView.h"
#include "engine/scene/QySgAreaNode.h"
#include "engine/scene/QySgCameraNode.h"
#include "engine/scene/QyShortNodeName.h"

QyAreaManager* QyAreaManager::ms_pInstance = nullptr;

namespace {

// The part of a name after its last '|', '\' or '/'.

bool BoxesOverlap(const QyBounds& a, const QyBounds& b) {
  // Two boxes overlap when their ranges meet on all three axes. The comparisons include equality,
  // so boxes that share only a face count; MarkOverlaps shrinks its boxes first to keep such
  // neighbours apart.
  const QyVector3& aMin = a.GetWorldMin();
  const QyVector3& aMax = a.GetWorldMax();
  const QyVector3& bMin = b.GetWorldMin();
  const QyVector3& bMax = b.GetWorldMax();
  return aMin.x <= bMax.x && bMin.x <= aMax.x && aMin.y <= bMax.y && bMin.y <= aMax.y && aMin.z <= bMax.z &&
         bMin.z <= aMax.z;
}

}  // namespace

QyAreaManager::QyAreaManager() {
  SetPriority(QY_AREA_MANAGER_PRIORITY);
  SetName("QyAreaManager");
  SetDebugSelection(QY_MANAGER_DEBUG_NODES);
  QyArray<QyClassDesc*>& classes = GetClasses();
  classes.Add(QyDefAreaHeader::StaticClassDesc());
  classes.Add(QyDefAreaNode::StaticClassDesc());
  classes.Add(QySgAreaNode::StaticClassDesc());
  if (!ms_pInstance) {
    ms_pInstance = this;
    QyAreaLinks::ms_pCurrent = this;
  }
}

QyAreaManager::~QyAreaManager() {
  if (ms_pInstance == this) {
    ms_pInstance = nullptr;
    QyAreaLinks::ms_pCurrent = nullptr;
  }
}

QY_DEFINE_CLASS_BY_IDENTITY(QyAreaManager, QyManagerBase, "QARM", 164)

int QyAreaManager::Init() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
  StaticClassDesc()->SetIcons(QY_AREA_ICON, QY_AREA_ICON);
  return 1;
}

void QyAreaManager::Shutdown() {
  // Done before the base shutdown, because it walks the runtime list. Without a portal manager the
  // links are left as they are.
  if (QyPortalManager* portals = QyPortalManager::Find()) {
    for (QySgNode* node = GetFirstSgNode(); node; node = node->GetNextNode()) {
      if (auto* area = dynamic_cast<QySgAreaNode*>(node)) portals->UnlinkArea(area);
    }
  }
  QyManagerBase::Shutdown();
}

// --- Lookups -------------------------------------------------------------------------------------

QyNodePtr QyAreaManager::FindDefAreaAtPoint(const QyVector3& point) {
  // The first match in list order wins, so where definitions overlap, the earlier one is answered.
  for (QyDefNode* node = GetFirstDefNode(); node; node = node->GetNextNode()) {
    if (node->GetBaseFlags() & QY_AREA_EXCLUDED) continue;
    const QyDefAreaNode* area = QyDefAreaNode::From(node);
    if (area && area->GetBounds().Contains(point)) return QyNodePtr(node);
  }
  return QyNodePtr();
}

void QyAreaManager::RefreshIndex() {
  const std::uint32_t listVersion = GetSgListVersion();
  const std::uint32_t definitionVersion = GetSgDefinitionVersion();
  const std::uint32_t boundsEdits = QyDefAreaNode::GetBoundsEdits();
  // The flag covers the first call, when the stored zeros could equal counters that are still
  // zero, and lets FindArea force a rebuild. Testing for equality rather than order means a
  // counter that wraps round still reads as a change.
  if (m_bIndexBuilt && listVersion == m_uiIndexedListVersion &&
      definitionVersion == m_uiIndexedDefinitionVersion && boundsEdits == m_uiIndexedBoundsEdits)
    return;
  m_aIndex.clear();  // keeps its storage
  for (QySgNode* node = GetFirstSgNode(); node; node = node->GetNextNode()) {
    QyDefNode* definition = node->GetDefinition();
    const QyDefAreaNode* area = QyDefAreaNode::From(definition);
    // Excluded or parentless nodes are still indexed, since those states can change without moving
    // a counter; FindArea tests them at lookup.
    if (!area) continue;
    const QyBounds& bounds = area->GetBounds();
    m_aIndex.push_back({bounds.GetWorldMin(), bounds.GetWorldMax(), node, definition});
  }
  m_bIndexBuilt = true;
  m_uiIndexedListVersion = listVersion;
  m_uiIndexedDefinitionVersion = definitionVersion;
  m_uiIndexedBoundsEdits = boundsEdits;
}

template <class Accept>
QyNodePtr QyAreaManager::FindArea(const QyVector3& point, Accept accept) {
  // The second pass runs only when an answer's node had lost its definition
  // since the index was built; the rebuilt index is current.
  for (int pass = 0; pass < 2; ++pass) {
    RefreshIndex();
    for (const IndexedArea& entry : m_aIndex) {
      const QyVector3& low = entry.m_vMin;
      const QyVector3& high = entry.m_vMax;
      // Written as the inclusive test so that a NaN coordinate is in no box.
      if (!(point.x >= low.x && point.x <= high.x && point.y >= low.y && point.y <= high.y &&
            point.z >= low.z && point.z <= high.z))
        continue;
      QySgNode* node = entry.m_pNode;
      // Tested before the definition, so a node that would be rejected anyway does not cause a
      // rebuild.
      if ((node->GetBaseFlags() & QY_AREA_EXCLUDED) || !accept(node)) continue;
      // The box came from the indexed definition, so the answer holds only while the node still
      // has it.
      if (node->GetDefinition() == entry.m_pDefinition) return QyNodePtr(node);
      // The counters missed this change, so clearing the flag is what makes RefreshIndex rebuild
      // on the second pass.
      m_bIndexBuilt = false;
      break;
    }
    // A flag still set means the scan met no outdated answer, so finding nothing is final and a
    // second pass would repeat it.
    if (m_bIndexBuilt) break;
  }
  return QyNodePtr();
}

QyNodePtr QyAreaManager::FindAreaAtPoint(const QyVector3& point) {
  return FindArea(point, [](const QySgNode*) { return true; });
}

QyNodePtr QyAreaManager::FindEnabledAreaAtPoint(const QyVector3& point) {
  return FindArea(point, [](const QySgNode* node) {
    return node->GetParent() != nullptr && (node->GetBaseFlags() & QY_BASEFLAG_ENABLED) != 0;
  });
}

QyNodePtr QyAreaManager::FindInstancedAreaAtPoint(const QyVector3& point) {
  return FindArea(point, [](const QySgNode* node) { return node->GetParent() != nullptr; });
}

// --- Diagnostics ---------------------------------------------------------------------------------

void QyAreaManager::MarkOverlaps(void (*report)(void* user, const char* first, const char* second),
                                 void* user) {
  // Every area definition is cleared first, so one that no longer overlaps, or has no runtime
  // area, loses its old mark.
  for (QyDefNode* node = GetFirstDefNode(); node; node = node->GetNextNode()) {
    if (auto* area = dynamic_cast<QyDefAreaNode*>(node))
      area->SetStateBits(area->GetStateBits() & ~QyDefAreaNode::STATE_OVERLAP);
  }
  // An area takes part when it has a definition and is not excluded.
  const auto definitionOf = [](QySgNode* node) -> QyDefAreaNode* {
    if (!dynamic_cast<QySgAreaNode*>(node) || (node->GetBaseFlags() & QY_AREA_EXCLUDED) != 0) return nullptr;
    return dynamic_cast<QyDefAreaNode*>(node->GetDefinition());
  };
  for (QySgNode* first = GetFirstSgNode(); first; first = first->GetNextNode()) {
    QyDefAreaNode* a = definitionOf(first);
    if (!a) continue;
    QyBounds shrunkA = std::as_const(*a).GetBounds();
    // Works on a copy, so the definition keeps its real box. Along one axis, 0..10 and 10..20
    // shrink to 0.05..9.95 and 10.05..19.95 and no longer meet, while 15..25 shrinks to
    // 15.05..24.95 and still overlaps the second.
    shrunkA.ScaleAboutCentre(0.99f);
    // Starting after the first node visits each pair once and keeps the earlier area first in the
    // report.
    for (QySgNode* second = first->GetNextNode(); second; second = second->GetNextNode()) {
      QyDefAreaNode* b = definitionOf(second);
      if (!b) continue;
      QyBounds shrunkB = std::as_const(*b).GetBounds();
      shrunkB.ScaleAboutCentre(0.99f);
      if (!BoxesOverlap(shrunkA, shrunkB)) continue;
      a->SetStateBits(a->GetStateBits() | QyDefAreaNode::STATE_OVERLAP);
      b->SetStateBits(b->GetStateBits() | QyDefAreaNode::STATE_OVERLAP);
      if (report) report(user, QyShortNodeName(first->GetName()), QyShortNodeName(second->GetName()));
    }
  }
}

void QyAreaManager::DebugRender() {
  if (m_pDebugView) DrawDiagnostics(*m_pDebugView);
  DebugRenderNodes();
}

void QyAreaManager::DrawDiagnostics(QySceneDebugView& view) {
  // Holds the text position across all four sections. With a line step of 12, lines land at y 0,
  // 12, 24 and so on; the overlap callback gets this object as its user pointer to continue the
  // same column.
  struct Writer {
    QySceneDebugView& view;
    float step;
    float y = 0.0f;
    void Line(std::uint32_t colour, const char* text) {
      view.DrawText(0.0f, y, colour, text);
      y += step;
    }
  } out{view, view.GetLineStep()};
  char text[512];

  // 1-2. The areas the two cameras stand in.
  const QyCameraManager* cameras = QyCameraManager::Find();
  const struct {
    QyNodePtr camera;
    const char* label;
    std::uint32_t colour;
  } named[] = {
      {cameras ? cameras->GetDebugCamera() : QyNodePtr(), "DebugCamera", 0x7F7F0F0Fu},
      {cameras ? cameras->GetDefaultCamera() : QyNodePtr(), "GameCamera", 0x7F0F7F0Fu},
  };
  for (const auto& entry : named) {
    const auto* camera = static_cast<const QySgNode*>(entry.camera.Get());
    const QySgNode* parent = camera ? camera->GetParent() : nullptr;
    // Covers a missing camera manager, an unset camera and a camera without a parent alike.
    if (!parent) {
      std::snprintf(text, sizeof text, "%s Parent <None>", entry.label);
      out.Line(entry.colour, text);
      continue;
    }
    std::snprintf(text, sizeof text, "%s Parent Area:%s", entry.label, QyShortNodeName(parent->GetName()));
    out.Line(entry.colour, text);
    out.Line(entry.colour, parent->GetName() ? parent->GetName() : "NoName");
  }

  // 3. Overlapping areas.
  out.Line(0x7F7F7F7Fu, "Overlapping Areas Detected ( potential visibility errors ):-");
  // Must run before the ray section, which prints the overlap bits set here.
  MarkOverlaps(
      [](void* user, const char* first, const char* second) {
        char line[512];
        std::snprintf(line, sizeof line, "%s < Overlaps > %s", first, second);
        static_cast<Writer*>(user)->Line(0x7F7F7F7Fu, line);
      },
      &out);

  // 4. The areas the pick ray runs through.
  out.Line(0x7F7F7F0Fu, "Ray Cast Area:-");
  QyVector3 origin;
  QyVector3 direction;
  // Without a ray the listing ends at the heading above.
  if (!view.GetPickRay(origin, direction)) return;
  direction.Normalise();
  // The ray is cut to 1000 units. Normalising first makes that length independent of the view's
  // vector: (4, 0, 0) becomes (1, 0, 0), then (1000, 0, 0).
  const QyVector3 segment = QyVector3::Scale(1000.0f, direction);
  for (QyDefNode* node = GetFirstDefNode(); node; node = node->GetNextNode()) {
    const auto* area = dynamic_cast<const QyDefAreaNode*>(node);
    if (!area) continue;
    const QyBounds& bounds = area->GetBounds();
    // The second test keeps an area that surrounds the ray's origin, whatever the segment test
    // says of it.
    if (!bounds.IntersectsSegment(origin, segment) && !bounds.Contains(origin)) continue;
    const std::uint32_t bits = area->GetStateBits();
    const bool rendered = (bits & QyDefAreaNode::STATE_RENDERED) != 0;
    const bool overlapping = (bits & QyDefAreaNode::STATE_OVERLAP) != 0;
    std::snprintf(text, sizeof text, "Name: %s, Rendered :%s, Overlap Errors:%s",
                  QyShortNodeName(node->GetName()), rendered ? "Yes" : "No", overlapping ? "Yes" : "No");
    // Alpha shows rendering and the colour shows overlap: a rendered, overlapping area gets
    // 0xFFFF8080, one that is neither gets 0x7FFFFFFF.
    const std::uint32_t alpha = rendered ? 0xFF000000u : 0x7F000000u;
    out.Line(alpha | (overlapping ? 0xFF8080u : 0xFFFFFFu), text);
  }
}
