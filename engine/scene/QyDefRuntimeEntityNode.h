#pragma once
// The definition of a runtime entity and the building of its geometry.

#include <cstdint>

#include "engine/scene/QyDefRuntimeEntityNodeBase.h"

class QyResEntity;

/// A runtime entity definition (`QyEntityManager::CreateRuntimeEntityDef`).
/// Its geometry operations act on its `QyResEntity`: set the counts, then
/// allocate streams (each record starting with its data pointer and a zero
/// word), fill them, and create the device streams with `PostCreate`. Each
/// does nothing without a resource. Main thread only.
class QyDefRuntimeEntityNode : public QyDefRuntimeEntityNodeBase {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefRuntimeEntityNode();

  /// Runtime definitions are never made from a class.
  QY_DECLARE_UNCREATABLE_CLASS(QyDefRuntimeEntityNode);

  /// The resource's PostCreate (device streams); 1 without a resource.
  int PostCreate() override;

  /// The attached resource as a `QyResEntity`, or null.
  QyResEntity* GetRuntimeResource() const;

  /// Vertices of every vertex stream.
  void SetVertexCount(std::uint32_t count);
  /// Indices of every index list.
  void SetIndexCount(std::uint32_t count);
  /// `count` position streams of vertex count x 16 bytes.
  void AllocatePositionStreams(std::uint32_t count);
  /// `count` colour streams of vertex count x 4 bytes.
  void AllocateColourStreams(std::uint32_t count);
  /// `count` texture-coordinate streams of vertex count x 8 bytes.
  void AllocateTexCoordStreams(std::uint32_t count);
  /// `count` index lists of index count x 2 bytes.
  void AllocateIndexLists(std::uint32_t count);
  /// `count` draw nodes, owned by the resource, each with one primitive
  /// group of one primitive run (a triangle list until set otherwise),
  /// linked as siblings.
  void AllocatePrimitives(std::uint32_t count);
  /// Copies `vertices` vertices of every stream (and `indices` indices of
  /// every index list) into the device buffers.
  void FillRenderStreams(std::uint32_t vertices, std::uint32_t indices);
};
