#pragma once
// Builds the data package of an interactable model (a city map, a
// manuscript) in tests: a flat model whose parts can be picked.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/common/QyVector3.h"
#include "tests/support/DataPackageBuilder.h"

/// One part of the model: an entity named `name` drawn as a square of
/// `halfSize` about (x, y) in the model's plane z = 0; with `body` it has a
/// collision body (group 0xF0000) over the same square, facing +z (where
/// the screens' camera looks from), which the pick ray can hit.
struct InteractableModelPart {
  std::string name;
  float x = 0.0f;
  float y = 0.0f;
  float halfSize = 0.5f;
  bool body = true;
};

/// The package: a material, then the model's entity `rootName` drawn as a
/// rectangle of half extents `halfWidth` x `halfHeight` about the origin in
/// the plane z = 0, then each part as a child entity of it (with its body
/// under it), in order.
std::vector<std::uint8_t> InteractableModelPackage(const std::string& rootName, float halfWidth,
                                                   float halfHeight,
                                                   const std::vector<InteractableModelPart>& parts);

/// A collision body the cursor picks (group 0xF0000), "<name>/Body" under
/// the entity at `entityIndex`, over the quad a, b, c, d: the triangles
/// (a, b, c) and (a, c, d), so it faces the side from which the corners
/// run counter-clockwise.
DataPackageBuilder::Chunk PickableQuadBody(const std::string& name, std::int32_t entityIndex,
                                           const QyVector3& a, const QyVector3& b, const QyVector3& c,
                                           const QyVector3& d);
