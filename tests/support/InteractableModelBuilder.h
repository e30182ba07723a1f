#pragma once
// Builds the data package of an interactable model (a city map, a
// manuscript) in tests: a flat model whose parts can be picked.

#include <cstdint>
#include <string>
#include <vector>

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
