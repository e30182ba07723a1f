/*
 * Draws one deferred section through the shared device state: streams and indices first, then
 * matrices, morph targets, bones, material, lights and fog, and last an indexed draw for each run
 * that passes its checks. A material set on the section replaces those of the runs. The pair of
 * last material and last section, shared by all draws, saves applying a material again. The
 * prefetch function follows the same pointers ahead of the draw, one level of indirection per
 * stage. Resolving a run's material turns its stored index into the pointer that the draw and the
 * prefetch use.
 */
#include <algorithm>
#include <cstring>
#include <typeinfo>

#include "engine/core/QyFrameState.h"
#include "engine/draw/QyDefMaterialNode.h"
#include "engine/draw/QyDeferredSection.h"
#include "engine/draw/QyDeviceState.h"
#include "engine/draw/QyMeshPart.h"
#include "engine/render/QySgWindowBaseNode.h"
#include "engine/render/QyShadowManager.h"
#include "engine/render/QyWindowManager.h"
#include "engine/scene/QyRenderStream.h"

namespace {

// The material last applied and the section record it was applied for.
const QyNodeBase* g_lastMaterial = nullptr;
// Compared by address only and never read through, so a match says nothing about contents that
// changed meanwhile.
const QyDeferredSection* g_lastSection = nullptr;

constexpr std::uint32_t kMaxStreams = QyDeviceState::STREAMS;
// Bone palette: entry i is a matrix in c(55 + 4i) to c(58 + 4i), ten
// entries at most (c55 to c94).
constexpr std::uint32_t kPaletteRegister = 55;
// The tenth entry starts at c(55 + 4 x 9) = c91 and ends at c94; longer palettes are cut there.
constexpr std::uint32_t kMaxPaletteEntries = 10;

// A null holder gives handle 0, so its stream number is still used up and the streams after it
// keep their places.
platform::GpuHandle BufferOf(const QyD3dRenderStream* holder) {
  return holder ? holder->m_hBuffer : 0;
}

void SetMatrix(QyDeviceState& state, std::uint32_t reg, const QyMatrix44& matrix) {
  state.SetVertexConstants(reg, &matrix.m[0][0], 4);
}

// The generated shaders read a matrix's columns from its registers.
void SetTransposedMatrix(QyDeviceState& state, std::uint32_t reg, const QyMatrix44& matrix) {
  // Element m[row][column] goes to component `row` of register reg + column. The x translation
  // m[3][0] becomes the w of the first register, so a dot product of (x, y, z, 1) with that
  // register gives the moved x.
  float columns[16];
  for (int column = 0; column < 4; ++column) {
    for (int row = 0; row < 4; ++row) columns[column * 4 + row] = matrix.m[row][column];
  }
  state.SetVertexConstants(reg, columns, 4);
}

void SetVector(QyDeviceState& state, std::uint32_t reg, float x, float y, float z, float w) {
  const float value[4] = {x, y, z, w};
  state.SetVertexConstants(reg, value, 1);
}

void SetPixelVector(QyDeviceState& state, std::uint32_t reg, float x, float y, float z, float w) {
  const float value[4] = {x, y, z, w};
  state.SetPixelConstants(reg, value, 1);
}

// Applies a material for a section; 1 when drawing may go on.
int ApplyMaterial(QyNodeBase* material, QyDeferredSection& section) {
  if (material == g_lastMaterial && &section == g_lastSection) return 1;
  // Materials are material definitions themselves nearly always: their type
  // is compared first, which costs far less than the search of a cast.
  auto* definition = typeid(*material) == typeid(QyDefMaterialNode)
                         ? static_cast<QyDefMaterialNode*>(material)
                         : dynamic_cast<QyDefMaterialNode*>(material);
  // A material that is no definition yields 0, which callers treat like a failed application.
  const int result = definition ? definition->SetRenderStates(section) : 0;
  if (result != 1) return result;
  // Recorded only after success, so a material that failed is tried again on the next call.
  g_lastMaterial = material;
  g_lastSection = &section;
  return 1;
}

// True when the current window has flag 0x20000, a colour surface is bound and one texture stage
// of the run's own material holds the manager's own target. The draw then skips the run. The
// section's material is not looked at here.
bool RunUsesOwnTarget(const QyPrimitiveRun& run) {
  QyWindowManager* manager = QyWindowManager::Find();
  if (!manager) return false;
  const QySgWindowBaseNode* window = manager->GetCurrentDrawWindow();
  if (!window || (window->GetBaseFlags() & 0x20000u) == 0) return false;
  if (QyDeviceState::Get().GetColourSurface() == 0) return false;
  const QyNodeBase* own = manager->GetOwnTarget();
  const auto* material = dynamic_cast<const QyDefMaterialNode*>(run.m_pMaterial.Get());
  if (!own || !material) return false;
  for (std::uint32_t stage = 0; stage < QyDefMaterialNode::TEXTURE_STAGES; ++stage) {
    if (material->GetTexture(stage) == own) return true;
  }
  return false;
}

// Indices a run of `type` (0..5) and `primitives` primitives reads.
std::uint64_t IndexCount(std::uint16_t type, std::uint64_t primitives) {
  // Lists need a fixed number of indices per primitive, strips share them: four primitives of type
  // 3 read 12 indices, of type 4 only 6. The default also takes types above 5, so callers must
  // reject those first.
  switch (type) {
    case 0:
      return primitives;
    case 1:
      return primitives * 2;
    case 2:
      return primitives + 1;
    case 3:
      return primitives * 3;
    default:
      return primitives + 2;
  }
}

// A run whose vertex or index range goes beyond its buffers is skipped.
bool RunFits(const QyPrimitiveRun& run, const QyRenderStreamSet& streams) {
  // The caller has already checked that there is at least one index set. A null holder counts as
  // no indices at all.
  const QyD3dRenderStream* indices = streams.m_aIndexSets[0];
  // The length is in bytes and an index takes two: 6 bytes hold 3 indices.
  const std::uint64_t indexCapacity = indices ? indices->m_uiLength / 2u : 0u;
  if (static_cast<std::uint64_t>(run.m_usStartIndex) + IndexCount(run.m_usType, run.m_usPrimitiveCount) >
      indexCapacity) {
    return false;
  }
  // A vertex count of 0 means it is not known, and only the index range is checked. With 3
  // vertices, base 1 + minimum 0 + count 3 = 4 is too many. The sums are 64 bits wide, so they
  // cannot wrap.
  if (streams.m_uiVertexCount != 0 &&
      static_cast<std::uint64_t>(run.m_usBaseVertex) + run.m_usMinIndex + run.m_usVertexCount >
          streams.m_uiVertexCount) {
    return false;
  }
  return true;
}

// Asks for the cache lines of `bytes` bytes from `at` on.
void PrefetchBytes(const void* at, std::size_t bytes) {
  const auto* first = static_cast<const char*>(at);
  for (std::size_t offset = 0; offset < bytes; offset += 64) __builtin_prefetch(first + offset);
}

// A material's memory, when it is a material definition (asked for only
// once its first line, with the type, has arrived).
void PrefetchMaterial(const QyNodeBase* material) {
  if (material && typeid(*material) == typeid(QyDefMaterialNode))
    PrefetchBytes(material, sizeof(QyDefMaterialNode));
}

}  // namespace

// Call with rising stages and some time between them: each stage reads memory that the one before
// asked for, and run too early it would wait for that memory itself. The section is read at once
// in every stage, so it should be in the cache already.
void QyPrefetchDeferredSection(const QyDeferredSection& section, std::uint32_t stage) {
  const QyRenderStreamSet* streams = section.m_pStreamSet;
  const QyMeshPart* part = section.m_pMeshPart;
  if (!part || !streams) return;
  const QyNodeBase* material = section.m_RenderParams.m_pMaterial.Get();
  switch (stage) {
    case 0:
      PrefetchBytes(streams, sizeof *streams);
      PrefetchBytes(part, sizeof *part);
      if (material) __builtin_prefetch(material);
      if (section.m_pRenderNode) __builtin_prefetch(section.m_pRenderNode);
      break;
    case 1:
      // A set's holders are a few pointers: one line.
      for (const auto& set : streams->m_aSets) {
        if (!set.empty()) __builtin_prefetch(set.data());
      }
      if (!streams->m_aIndexSets.empty()) __builtin_prefetch(streams->m_aIndexSets.data());
      if (!part->m_aGroups.empty()) {
        PrefetchBytes(part->m_aGroups.data(), part->m_aGroups.size() * sizeof(QyPrimitiveGroup));
      }
      PrefetchMaterial(material);
      break;
    case 2:
      for (const auto& set : streams->m_aSets) {
        for (const QyD3dRenderStream* holder : set) __builtin_prefetch(holder);
      }
      // Only the first index set is fetched, as the draw uses no other.
      if (!streams->m_aIndexSets.empty()) __builtin_prefetch(streams->m_aIndexSets[0]);
      for (const QyPrimitiveGroup& group : part->m_aGroups) {
        if (!group.m_aRuns.empty())
          PrefetchBytes(group.m_aRuns.data(), group.m_aRuns.size() * sizeof(QyPrimitiveRun));
      }
      break;
    case 3:
      // The runs' own materials, drawn with when the section has none.
      if (material) break;
      for (const QyPrimitiveGroup& group : part->m_aGroups) {
        for (const QyPrimitiveRun& run : group.m_aRuns) {
          if (run.m_pMaterial) __builtin_prefetch(run.m_pMaterial.Get());
        }
      }
      break;
    // Stage 4 and above: stage 3 fetched the first line of each run's material, which the type
    // check reads before the rest is asked for.
    default:
      if (material) break;
      for (const QyPrimitiveGroup& group : part->m_aGroups) {
        for (const QyPrimitiveRun& run : group.m_aRuns) PrefetchMaterial(run.m_pMaterial.Get());
      }
      break;
  }
}

// Makes the next draw apply its material even if both addresses match the last ones. Needed when a
// material or section has changed in place, or when its address may have been reused.
void QyForgetLastMaterial() {
  g_lastMaterial = nullptr;
  g_lastSection = nullptr;
}

// The section is not const because its morph count is rewritten to what was bound. That happens
// before the material is applied, since the material receives the section too.
void QyDrawDeferredSection(QyDeferredSection& section) {
  const QyMeshPart* part = section.m_pMeshPart;
  const QyRenderStreamSet* streams = section.m_pStreamSet;
  if (!part || !streams) return;
  // A shadow receiver copy whose pass did not draw would take a stale picture.
  if (const QyShadowManager* shadows = QyShadowManager::Find(); shadows && !shadows->MayDraw(section)) return;
  // Without positions or indices there is nothing to draw.
  const auto& positions = streams->m_aSets[QyRenderStreamSet::POSITION];
  if (positions.empty() || streams->m_aIndexSets.empty()) return;
  QyDeviceState& state = QyDeviceState::Get();
  platform::GpuDevice* device = state.GetDevice();
  const QySectionRenderParams& params = section.m_RenderParams;

  // Sixteen bytes are one position of four floats. This binding stays when the override below
  // yields no stream.
  state.SetStream(0, BufferOf(positions[0]), 16);
  // A render stream of the override object replaces stream 0 with the
  // buffer of its ring that is drawn now.
  if (section.m_iStreamOverride >= 0) {
    if (const auto* override = dynamic_cast<const QyRenderStreamOverride*>(params.m_pStreamOverride.Get())) {
      if (const QyRenderStream* stream =
              override->GetStream(0, static_cast<std::uint32_t>(section.m_iStreamOverride))) {
        state.SetStream(0, BufferOf(stream->GetDrawHolder()), 16);
      }
    }
  }

  // Stream numbers run on across the kinds and into the morph targets, so they depend on how many
  // holders each kind has: one colour and two texture coordinate sets take 1, 2 and 3, and the
  // first normal set gets 4.
  std::uint32_t next = 1;
  static constexpr QyRenderStreamSet::Kind kOrder[] = {
      QyRenderStreamSet::COLOUR, QyRenderStreamSet::TEXCOORD, QyRenderStreamSet::NORMAL,
      QyRenderStreamSet::BLEND_INDICES, QyRenderStreamSet::BLEND_WEIGHTS};
  for (QyRenderStreamSet::Kind kind : kOrder) {
    for (const QyD3dRenderStream* holder : streams->m_aSets[kind]) {
      if (next >= kMaxStreams) break;
      state.SetStream(next++, BufferOf(holder), QyRenderStreamSet::STRIDES[kind]);
    }
  }
  state.SetIndices(BufferOf(streams->m_aIndexSets[0]));

  SetTransposedMatrix(state, 0, section.m_matWVP);
  // Unlike the matrix before it, this one is sent by rows, to c6 to c9.
  SetMatrix(state, 6, section.m_matW);
  state.SetVertexConstants(19, &section.m_ProjectionVector.x, 1);

  // With a single position set there is nothing to morph to, and the section keeps its count
  // unchanged.
  if (section.m_usMorphCount != 0 && positions.size() != 1) {
    state.SetVertexConstants(31, section.m_afMorphWeights, 2);
    std::uint16_t bound = 0;
    const std::uint32_t wanted =
        std::min<std::uint32_t>(section.m_usMorphCount, QyDeferredSection::MORPH_TARGETS);
    for (std::uint32_t k = 0; k < wanted && next < kMaxStreams; ++k) {
      // Set 0 is the base mesh, so morph index k means set k + 1. A missing set ends the loop
      // instead of being skipped, which keeps the bound targets in step with the order of the
      // weights. With three sets, indices 0, 1, 7 bind sets 1 and 2 and the count becomes 2.
      const std::uint32_t set = static_cast<std::uint32_t>(section.m_ausMorphIndices[k]) + 1;
      if (set >= positions.size()) break;
      state.SetStream(next++, BufferOf(positions[set]), 16);
      ++bound;
    }
    section.m_usMorphCount = bound;
  }

  // A part without a palette sends no bones: the node's kind is not looked at.
  const auto* bones =
      part->m_aPalette.empty() ? nullptr : dynamic_cast<const QyBoneSource*>(section.m_pRenderNode);
  if (bones) {
    const std::uint32_t entries =
        std::min<std::uint32_t>(static_cast<std::uint32_t>(part->m_aPalette.size()), kMaxPaletteEntries);
    const std::uint32_t frame = QyFrameState::GetDrawBufferIndex();
    for (std::uint32_t i = 0; i < entries; ++i) {
      const std::uint8_t bone = part->m_aPalette[i];
      // A skipped entry leaves its four registers as they were, and later entries keep their own
      // places because the register follows i.
      if (bone == 255 || bone >= bones->GetBoneCount()) continue;
      // Sent by columns, as the generated skinning code reads it.
      SetTransposedMatrix(state, kPaletteRegister + 4 * i, bones->GetSkinMatrix(bone, frame));
    }
  }

  QyNodeBase* material = params.m_pMaterial.Get();
  // A failure here gives up the whole section, while a failing run material further down costs
  // only that run.
  if (material && ApplyMaterial(material, section) != 1) return;

  // Light k takes vertex registers 10 + k (colour), 14 + k (position, range in w) and 27 + k (w is
  // 1 when the range is practically zero), and pixel register 3 + k (colour).
  const std::uint32_t lights = params.GetValidLightCount();
  for (std::uint32_t k = 0; k < lights; ++k) {
    const QyShadowLightRecord& light = params.m_aLights[k];
    state.SetVertexConstants(10 + k, &light.m_vColour.x, 1);
    SetVector(state, 14 + k, light.m_vPosition.x, light.m_vPosition.y, light.m_vPosition.z, light.m_fRange);
    SetVector(state, 27 + k, 0.0f, 0.0f, 0.0f, light.m_fRange < 1e-6f ? 1.0f : 0.0f);
    state.SetPixelConstants(3 + k, &light.m_vColour.x, 1);
  }
  // Constants outlast a draw, so unused lights are set to black; otherwise colours of an earlier
  // section would still shine on this one.
  for (std::uint32_t j = lights; j < QyRenderParams::MAX_VALID_LIGHTS; ++j) {
    SetPixelVector(state, 3 + j, 0.0f, 0.0f, 0.0f, 0.0f);
    SetVector(state, 14 + j, 1.0f, 1.0f, 1.0f, 1.0f);
    SetVector(state, 10 + j, 0.0f, 0.0f, 0.0f, 0.0f);
  }
  state.SetVertexConstants(5, &section.m_eyePos.x, 1);
  state.SetVertexConstants(18, &section.m_FogConstants.x, 1);
  state.SetPixelConstants(1, &section.m_Ps_FogColour.x, 1);

  for (const QyPrimitiveGroup& group : part->m_aGroups) {
    if ((group.m_ucFlags & 1u) == 0) continue;
    for (const QyPrimitiveRun& run : group.m_aRuns) {
      // The type goes first, because the index count takes each type above 3 for a strip.
      if (run.m_usType > 5 || !RunFits(run, *streams)) continue;
      if (RunUsesOwnTarget(run)) continue;
      if (!material && run.m_pMaterial && ApplyMaterial(run.m_pMaterial.Get(), section) != 1) continue;
      if (device) {
        // Run types 0 to 5 become device types 1 to 6; a triangle list, 3, is sent as 4.
        device->DrawIndexedPrimitive(static_cast<platform::GpuPrimitiveType>(run.m_usType + 1),
                                     run.m_usBaseVertex, run.m_usMinIndex, run.m_usVertexCount,
                                     run.m_usStartIndex, run.m_usPrimitiveCount);
      }
      // Bits 5 to 12 of the kind form one value, and parts where it is 10 (0x140 >> 5) are left
      // out of the polygon count. The other bits do not matter: 0x145 is left out too.
      if ((part->m_usKind & 0x1FE0u) != 0x140u) {
        QyWindowManagerBase::GetFrameStatistics(QyFrameState::GetUpdateBufferIndex()).polygonCount +=
            run.m_usPrimitiveCount;
      }
    }
  }
}

// Drops the old material first, so a failure leaves the run with none. A negative index means that
// no material is stored and counts as success; an index at or past the end of the list returns
// false.
bool QyResolveRunMaterial(QyPrimitiveRun& run, const std::vector<QyNodeBase*>& nodes) {
  run.m_pMaterial.Release();
  if (run.m_iStoredMaterial < 0) return true;
  if (static_cast<std::size_t>(run.m_iStoredMaterial) >= nodes.size()) return false;
  run.m_pMaterial.Reset(nodes[static_cast<std::size_t>(run.m_iStoredMaterial)]);
  return true;
}
