/*
 * Builds the editor's floor grid once as a line list in a resource of its own. PostCreate
 * allocates the streams, points one primitive run at the debug material, lets a GridWriter append
 * the lines, and then takes the run's counts and the draw node's bounds from what was really
 * written. The base class's PostCreate comes last, when the geometry is complete.
 */
#include "engine/scene/QyDefGridNode.h"

#include <cmath>
#include <cstring>
#include <span>

#include "engine/common/QyVector3.h"
#include "engine/core/QyClassDesc.h"
#include "engine/draw/QyMaterialManagerBase.h"
#include "engine/scene/QyGadgetManager.h"
#include "engine/scene/QyResEntity.h"
#include "engine/scene/QySgGadNode.h"

namespace {

constexpr float kHeight = 0.001f;
constexpr float kAxisHalfWidth = 0.001f;
constexpr float kAxisStep = 0.000025f;
// From the top byte down these are alpha, red, green and blue: 0x7F7F0000 is red 0x7F at alpha
// 0x7F.
constexpr std::uint32_t kZAxisColour = 0x7F00007F;
constexpr std::uint32_t kXAxisColour = 0x7F7F0000;
constexpr std::uint32_t kFineColour = 0x401F2020;
constexpr std::uint32_t kCoarseColour = 0x403F4040;

// Appends lines to the resource's first position, colour and index streams,
// never beyond the allocated vertices.
class GridWriter {
 public:
  // The spans are fetched once here, so the streams must already be allocated and must not be
  // reallocated while the writer is in use.
  explicit GridWriter(QyResEntity& resource)
      : m_resource(resource),
        m_positions(resource.GetWritableStreamData(QyResEntity::POSITIONS, 0)),
        m_colours(resource.GetWritableStreamData(QyResEntity::COLOURS, 0)),
        m_indices(resource.GetWritableStreamData(QyResEntity::INDICES, 0)) {}

  void Line(const QyVector3& from, const QyVector3& to, std::uint32_t colour) {
    Vertex(from, colour);
    Vertex(to, colour);
  }
  // Lines from (a, h, start) to (a, h, end) for a = first, first + step, ...
  // while a <= last, stepping in single precision; `alongZ` false swaps x and z.
  void Lines(float first, float last, float step, float start, float end, bool alongZ, std::uint32_t colour) {
    // Rounding decides whether a line at `last` itself is drawn. The axis range 0.002 / 0.000025
    // is 80 steps, 81 lines in exact arithmetic, yet the class comment counts 80. Steps of 1 and
    // 10 are exact in a float, so both ends are drawn: 61 and 13 lines.
    for (float a = first; a <= last; a += step) {
      if (alongZ) {
        Line(QyVector3(a, kHeight, start), QyVector3(a, kHeight, end), colour);
      } else {
        Line(QyVector3(start, kHeight, a), QyVector3(end, kHeight, a), colour);
      }
    }
  }
  std::uint32_t Count() const { return m_count; }

 private:
  void Vertex(const QyVector3& p, std::uint32_t colour) {
    // A vertex takes 16 bytes of position, 4 of colour and 2 of index. If one stream has no room,
    // the vertex is dropped before anything is written or counted, so the three streams stay in
    // step with m_count.
    if (16 * (m_count + 1) > m_positions.size() || 4 * (m_count + 1) > m_colours.size() ||
        2 * (m_count + 1) > m_indices.size())
      return;
    const float position[4] = {p.x, p.y, p.z, 1.0f};
    std::memcpy(m_positions.data() + 16 * std::size_t{m_count}, position, sizeof position);
    std::memcpy(m_colours.data() + 4 * std::size_t{m_count}, &colour, sizeof colour);
    // Each index is simply its vertex's number. Sixteen bits are enough, as 800 vertices are
    // allocated.
    const auto index = static_cast<std::uint16_t>(m_count);
    std::memcpy(m_indices.data() + 2 * std::size_t{m_count}, &index, sizeof index);
    m_resource.GetBounds().AddPoint(p);
    ++m_count;
  }

  QyResEntity& m_resource;
  std::span<std::uint8_t> m_positions;
  std::span<std::uint8_t> m_colours;
  std::span<std::uint8_t> m_indices;
  std::uint32_t m_count = 0;
};

}  // namespace

QyDefGridNode::QyDefGridNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefGridNode, QyDefRuntimeEntityNode, "QGGD", 368, QyGadgetManager::Find())

int QyDefGridNode::PostCreate() {
  SetResource(new QyResEntity);
  QyResEntity* resource = GetRuntimeResource();
  if (!resource) return 0;
  // The counts are set before the Allocate calls, which are not given a vertex or index count
  // themselves.
  SetVertexCount(ALLOCATED_VERTICES);
  SetIndexCount(ALLOCATED_VERTICES);
  AllocatePositionStreams(1);
  AllocateColourStreams(1);
  AllocateIndexLists(1);
  AllocatePrimitives(1);
  QyEntityDrawNode* node = resource->GetDrawNode(0);
  if (!node) return 0;
  QyPrimitiveRun& run = node->m_aGroups[0].m_aRuns[0];
  run.m_usType = 1;  // line list
  run.m_usBaseVertex = 0;
  if (QyMaterialManagerBase* materials = QyMaterialManagerBase::Find())
    run.m_pMaterial = materials->FindDefByName("Qy_Material_Debug_NoTex3D");

  GridWriter grid(*resource);
  const float axisLength = std::ceil(30.0f);
  grid.Lines(-kAxisHalfWidth, kAxisHalfWidth, kAxisStep, 0.0f, axisLength, true, kZAxisColour);
  grid.Lines(-kAxisHalfWidth, kAxisHalfWidth, kAxisStep, 0.0f, axisLength, false, kXAxisColour);
  grid.Lines(-axisLength, axisLength, 1.0f, -axisLength, axisLength, true, kFineColour);
  grid.Lines(-axisLength, axisLength, 1.0f, -axisLength, axisLength, false, kFineColour);
  grid.Lines(-60.0f, 60.0f, 10.0f, -60.0f, 60.0f, true, kCoarseColour);
  grid.Lines(-60.0f, 60.0f, 10.0f, -60.0f, 60.0f, false, kCoarseColour);

  // Two vertices make a line: 2 * (80 + 80 + 61 + 61 + 13 + 13) = 616 vertices give 308
  // primitives.
  run.m_usPrimitiveCount = static_cast<std::uint16_t>(grid.Count() / 2);
  run.m_usVertexCount = static_cast<std::uint16_t>(grid.Count());
  // The draw walk culls by the draw node's bounds: they are the grid's.
  node->m_Bounds = resource->GetBounds();
  return QyDefRuntimeEntityNode::PostCreate();
}

void QyDefGridNode::OnRelease() {
  // Without a resource there is nothing to clear, and the base release runs either way.
  if (QyResEntity* resource = GetRuntimeResource()) resource->ClearDrawNodes();
  QyDefRuntimeEntityNode::OnRelease();
}

void QyDefGridNode::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) {
  QyNodePtr made(new QySgGadNode);
  // Unlike QyDefEntityNode's version, this applies no transform instancing, flag word or fog.
  InitInstance(static_cast<QySgGadNode*>(made.Get()), uid, name, parent);
  out = made;
}
