#pragma once
// The definition of the editor's floor grid.

#include <cstdint>

#include "engine/scene/QyDefRuntimeEntityNode.h"

/// The floor grid ("VorOvido_Grid" of the gadget manager): a line list built
/// once at PostCreate, all points at height 0.001, coloured ARGB:
/// - the +Z axis as 80 parallel lines from x = -0.001 to 0.001 (0x7F00007F)
///   and the +X axis likewise in z (0x7F7F0000), each 30 long;
/// - a fine grid of 61 lines per direction from -30 to 30, a metre apart
///   (0x401F2020);
/// - a coarse grid of 13 lines per direction from -60 to 60, ten metres
///   apart (0x403F4040).
/// 616 vertices and indices of the 800 allocated. Its instances are
/// `QySgGadNode`. Main thread only.
class QyDefGridNode : public QyDefRuntimeEntityNode {
 public:
  static constexpr std::uint32_t ALLOCATED_VERTICES = 800;

  /// An object with the identity of its class's descriptor.
  QyDefGridNode();

  QY_DECLARE_CLASS(QyDefGridNode);

  /// Builds the grid into a new `QyResEntity` (see the class comment): one
  /// draw node whose line-list run uses the material
  /// "Qy_Material_Debug_NoTex3D", bounds around every point; then the
  /// resource's PostCreate. Returns what that returns.
  int PostCreate() override;
  /// Frees the resource's draw nodes, then the definition's release.
  void OnRelease() override;
  /// A new `QySgGadNode` through the common instancing.
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;
};
