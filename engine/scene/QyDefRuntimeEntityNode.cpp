#include "engine/scene/QyDefRuntimeEntityNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyEntityManager.h"
#include "engine/scene/QyResEntity.h"

QyDefRuntimeEntityNode::QyDefRuntimeEntityNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS_BY_NAME(QyDefRuntimeEntityNode, QyDefRuntimeEntityNodeBase, 368, QyEntityManager::Find())

QyResEntity* QyDefRuntimeEntityNode::GetRuntimeResource() const {
  return dynamic_cast<QyResEntity*>(GetResource());
}

int QyDefRuntimeEntityNode::PostCreate() {
  QyResEntity* resource = GetRuntimeResource();
  return resource ? resource->PostCreate() : 1;
}

void QyDefRuntimeEntityNode::SetVertexCount(std::uint32_t count) {
  if (QyResEntity* resource = GetRuntimeResource()) resource->SetVertexCount(count);
}

void QyDefRuntimeEntityNode::SetIndexCount(std::uint32_t count) {
  if (QyResEntity* resource = GetRuntimeResource()) resource->SetIndexCount(count);
}

void QyDefRuntimeEntityNode::AllocatePositionStreams(std::uint32_t count) {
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

void QyDefRuntimeEntityNode::FillRenderStreams(std::uint32_t vertices, std::uint32_t indices) {
  if (QyResEntity* resource = GetRuntimeResource()) resource->FillRenderStreams(vertices, indices);
}
