#pragma once
// The navigation mesh resource: a collision mesh of a class of its own.

#include <cstdint>

#include "engine/physics/QyCollObject_Mesh.h"

/// A navigation mesh ("QNRN"): a collision mesh followed by four reserved
/// words, zero at construction. Its stored block is the mesh image with the
/// four words at 208, 212, 216 and 220 (224 bytes); a block too short for
/// them is refused, and a mesh that fails the mesh checks keeps no
/// triangles. All collision operations are the mesh's. Main thread only.
class QyResNavMesh : public QyCollObject_Mesh {
 public:
  /// Where the reserved words lie and the size of the stored form.
  static constexpr std::uint32_t STORED_RESERVED = 208;
  static constexpr std::uint32_t STORED_NAVMESH_SIZE = 224;
  static constexpr std::uint32_t RESERVED_WORDS = 4;

  /// An object with the identity of its class's descriptor, no triangles
  /// and the reserved words 0.
  QyResNavMesh();

  QY_DECLARE_CLASS(QyResNavMesh);

  /// The four reserved words, then the mesh's fields; false for a block
  /// whose stored object is shorter than 224 bytes.
  bool LoadStoredFields() override;
  /// Does nothing: the mesh's storage goes with the object.
  void OnRelease() override {}

  /// Reserved word `index` (0-3); 0 beyond.
  std::uint32_t GetReservedWord(std::uint32_t index) const {
    return index < RESERVED_WORDS ? m_auiReserved[index] : 0;
  }

 private:
  std::uint32_t m_auiReserved[RESERVED_WORDS] = {0, 0, 0, 0};
};
