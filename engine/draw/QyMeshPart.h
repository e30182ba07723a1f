#pragma once
// The drawable part of a mesh: primitive groups of primitive runs, a bone
// palette and a kind word; and the stream set a section draws it from.

#include <cstdint>
#include <vector>

#include "engine/common/QyMatrix44.h"
#include "engine/core/QyNodePtr.h"
#include "engine/draw/QyRenderStreamRegistry.h"

class QyDeferredSection;

/// One indexed draw with its material.
struct QyPrimitiveRun {
  /// 0 point list, 1 line list, 2 line strip, 3 triangle list, 4 triangle
  /// strip, 5 triangle fan; a run of another type is skipped.
  std::uint16_t m_usType = 3;
  std::uint16_t m_usBaseVertex = 0;
  std::uint16_t m_usMinIndex = 0;
  std::uint16_t m_usVertexCount = 0;
  std::uint16_t m_usStartIndex = 0;
  std::uint16_t m_usPrimitiveCount = 0;
  /// The run's material (`QyDefMaterialNode`), or none.
  QyNodePtr m_pMaterial;
  /// In a data file the material's index in the loading file's node list
  /// (-1 none), replaced by `QyResolveRunMaterial`.
  std::int32_t m_iStoredMaterial = -1;
  /// A word carried with the run; reset when its material is released.
  std::uint32_t m_uiWord20 = 0;
};

/// A group of runs; drawn only while its enabled bit (flag bit 0) is set.
struct QyPrimitiveGroup {
  std::uint8_t m_ucFlags = 1;
  std::vector<QyPrimitiveRun> m_aRuns;
};

/// The vertex streams of a mesh, one holder per set and kind, and its index
/// sets. Position sets after the first are morph targets.
// The name clang-tidy flags here is the compiler's own loop index in the
// implicit copy of the member arrays.
// NOLINTNEXTLINE(bugprone-reserved-identifier)
struct QyRenderStreamSet {
  enum Kind : std::uint32_t { POSITION, NORMAL, COLOUR, TEXCOORD, BLEND_INDICES, BLEND_WEIGHTS, KIND_COUNT };
  /// Bytes per element of each kind.
  static constexpr std::uint32_t STRIDES[KIND_COUNT] = {16, 16, 4, 8, 4, 16};

  std::uint32_t m_uiVertexCount = 0;
  std::vector<QyD3dRenderStream*> m_aSets[KIND_COUNT];
  std::vector<QyD3dIndexRenderStream*> m_aIndexSets;
};

/// Gives the bone matrices of a skinned render node.
class QyBoneSource {
 public:
  virtual ~QyBoneSource() = default;
  /// Number of bones.
  virtual std::uint32_t GetBoneCount() const = 0;
  /// The bone's inverse bind matrix times its world matrix of `frame`.
  virtual QyMatrix44 GetSkinMatrix(std::uint32_t bone, std::uint32_t frame) const = 0;
};

/// The drawable part a section names.
class QyMeshPart {
 public:
  /// Kind word; draws whose kind masked with 0x1FE0 is 0x140 are not counted.
  std::uint16_t m_usKind = 0;
  std::vector<QyPrimitiveGroup> m_aGroups;
  /// One bone index per palette entry, 255 = no bone.
  std::vector<std::uint8_t> m_aPalette;
};

/// Forgets the material last applied (a new frame or a reset).
void QyForgetLastMaterial();

/// Draws one section (its mesh part's draw operation).
void QyDrawDeferredSection(QyDeferredSection& section);

/// Asks the processor for the memory the draw of `section` reads, one level
/// of pointers per stage (QY_DRAW_PREFETCH_STAGES): stage 0 the record's
/// stream set, mesh part, material and render node; stage 1 the arrays and
/// objects these point at; stage 2 the stream holders and the primitive
/// runs; stages 3 and 4 the runs' materials. A stage reads what
/// the stage before asked for, so a bucket's drawing loop asks for stage 0
/// a few records ahead, stage 1 one record later and so on: by the time a
/// record is drawn its memory has arrived. A hint only: nothing is written.
void QyPrefetchDeferredSection(const QyDeferredSection& section, std::uint32_t stage);
inline constexpr std::uint32_t QY_DRAW_PREFETCH_STAGES = 5;

/// Replaces a run's stored material index by a counted reference to the
/// object made by the node at that position of `nodes` (the loading file's
/// node list); -1 stays none. False, leaving the run without a material, for
/// an index beyond the list.
bool QyResolveRunMaterial(QyPrimitiveRun& run, const std::vector<QyNodeBase*>& nodes);
