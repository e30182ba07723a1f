/*
 * Forwards run-time mesh building calls to the node's QyResEntity resource, which holds the data.
 * Each call looks the resource up again, so replacing it takes effect at the next call, and the
 * sizing and filling calls do nothing while there is none. The one structure built here is the
 * draw node list, which is completed first and then handed over whole.
 */
#include "engine/scene/QyDefRuntimeEntityNode.h"

#include <utility>
#include <vector>

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyEntityOwner.h"
#include "engine/scene/QyResEntity.h"

QyDefRuntimeEntityNode::QyDefRuntimeEntityNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS_BY_NAME(QyDefRuntimeEntityNode, QyDefRuntimeEntityNodeBase, 368, QyEntityOwner::Find())

QyResEntity* QyDefRuntimeEntityNode::GetRuntimeResource() const {
  // The checked cast gives null both for no resource and for one of another type, so callers need
  // a single test.
  return dynamic_cast<QyResEntity*>(GetResource());
}

int QyDefRuntimeEntityNode::PostCreate() {
  QyResEntity* resource = GetRuntimeResource();
  // Having no entity resource yields 1; otherwise the resource's own result is passed on.
  return resource ? resource->PostCreate() : 1;
}

void QyDefRuntimeEntityNode::SetVertexCount(std::uint32_t count) {
  if (QyResEntity* resource = GetRuntimeResource()) resource->SetVertexCount(count);
}

void QyDefRuntimeEntityNode::SetIndexCount(std::uint32_t count) {
  if (QyResEntity* resource = GetRuntimeResource()) resource->SetIndexCount(count);
}

void QyDefRuntimeEntityNode::AllocatePositionStreams(std::uint32_t count) {
  // The four allocation calls share one resource method and differ only in the stream kind they
  // pass.
  if (QyResEntity* resource = GetRuntimeResource()) resource->AllocateStreams(QyResEntity::POSITIONS, count);
}

void QyDefRuntimeEntityNode::AllocateColourStreams(std::uint32_t count) {
  if (QyResEntity* resource = GetRuntimeResource()) resource->AllocateStreams(QyResEntity::COLOURS, count);
}

void QyDefRuntimeEntityNode::AllocateTexCoordStreams(std::uint32_t count) {
  if (QyResEntity* resource = GetRuntimeResource()) resource->AllocateStreams(QyResEntity::TEXCOORDS, count);
}

void QyDefRuntimeEntityNode::AllocateIndexLists(std::uint32_t count) {
  if (QyResEntity* resource = GetRuntimeResource()) resource->AllocateStreams(QyResEntity::INDICES, count);
}

void QyDefRuntimeEntityNode::AllocatePrimitives(std::uint32_t count) {
  QyResEntity* resource = GetRuntimeResource();
  if (!resource) return;
  // The draw tree links nodes by 16-bit indices.
  if (count > 0x7FFF) count = 0x7FFF;
  // The count is at most 32767 here, so the highest index, 32766, fits the signed 16-bit link. A
  // count of 0 hands over an empty list.
  std::vector<QyEntityDrawNode> nodes(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    // Each node starts with one group holding one run.
    nodes[i].m_aGroups.resize(1);
    nodes[i].m_aGroups[0].m_aRuns.resize(1);
    // Links the nodes into a chain: for a count of 3, 0 leads to 1 and 1 to 2, while the last
    // keeps its default link.
    if (i + 1 < count) nodes[i].m_sNext = static_cast<std::int16_t>(i + 1);
  }
  resource->SetDrawNodes(std::move(nodes));
}

void QyDefRuntimeEntityNode::FillRenderStreams(std::uint32_t vertices, std::uint32_t indices) {
  if (QyResEntity* resource = GetRuntimeResource()) resource->FillRenderStreams(vertices, indices);
}
