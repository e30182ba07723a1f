/*
 * Turns the stored bytes of an area chunk header into an area definition in two steps. LoadStored
 * checks the ranges and copies the fields into members; CreateDefNode then reads those members
 * alone, so it needs a successful load first but not the block. Portals travel between the steps
 * as one flat corner list, four entries a portal, and their count is derived from its length.
 */
#include "engine/scene/QyDefAreaHeader.h"

#include "engine/common/QyByteReader.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyNodeBase.h"
#include "engine/scene/QyAreaManager.h"
#include "engine/scene/QyDefAreaNode.h"
#include "engine/scene/QyPortal.h"

namespace {

// Offsets in the header.
constexpr std::uint32_t kSize = 232;
constexpr std::uint32_t kAreaBounds = 88;
constexpr std::uint32_t kPortalArray = 152;
constexpr std::uint32_t kPortalCount = 160;
constexpr std::uint32_t kAreaWord = 164;
constexpr std::uint32_t kRenderBlock = 168;
constexpr std::uint32_t kFogWord = 196;
constexpr std::uint32_t kFog = 200;
// Bytes of one stored portal.
constexpr std::uint64_t kPortalSize = 64;

}  // namespace

QY_DEFINE_CHUNK_HEADER_CLASS(QyDefAreaHeader, QyChunkHeaderBase, "QMAH", 232, QyAreaManager::Find())

void QyDefAreaHeader::RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) {}

bool QyDefAreaHeader::LoadStored(const QyNodeBase& block, std::uint32_t offset) {
  if (!QyChunkHeaderBase::LoadStored(block, offset)) return false;
  const QyByteReader bytes = block.GetStoredBytes();
  // This one check covers the fixed fields: the last one read, the fourth colour float, ends at
  // 200 + 32 = 232. The reads below dereference their results without a test because of it.
  if (!bytes.Has(offset, kSize)) return false;
  const auto u32 = [&](std::uint32_t at) { return *bytes.ReadU32LE(offset + at); };
  const auto f32 = [&](std::uint32_t at) { return *bytes.ReadF32LE(offset + at); };
  // Takes a position in the block, while u32 and f32 add the header offset themselves. It reads 12
  // bytes and leaves the fourth float of a corner unread.
  const auto point = [&](std::size_t at) {
    return QyVector3(*bytes.ReadF32LE(at), *bytes.ReadF32LE(at + 4), *bytes.ReadF32LE(at + 8));
  };

  // The portals: only through the fix-up entry of their slot, and wholly
  // inside the block.
  const std::uint32_t count = u32(kPortalCount);
  // Cleared even when no portals are stored, so a second load does not keep the corners of the
  // first.
  m_aCorners.clear();
  if (count != 0) {
    const std::optional<std::uint32_t> array = block.GetRelocatedTarget(offset + kPortalArray);
    if (!array) return false;
    // Computed in 64 bits so that a huge count cannot wrap, and tested before anything is
    // reserved. Two portals at 320 end at 320 + 2 * 64 = 448.
    const std::uint64_t end = std::uint64_t{*array} + std::uint64_t{count} * kPortalSize;
    if (end > bytes.Size()) return false;
    m_aCorners.reserve(std::size_t{count} * 4);
    // Corners lie 16 bytes apart: corner 1 of portal 1 is i = 5, read at the array start + 80.
    for (std::size_t i = 0; i < std::size_t{count} * 4; ++i) m_aCorners.push_back(point(*array + 16 * i));
  }

  const std::size_t bounds = std::size_t{offset} + kAreaBounds;
  m_Bounds.SetBoxes(point(bounds), point(bounds + 16), point(bounds + 32), point(bounds + 48));
  m_uiAreaWord = u32(kAreaWord);
  m_RenderBlock.Init();
  m_RenderBlock.m_iId = *bytes.ReadI32LE(offset + kRenderBlock);
  for (std::uint32_t i = 0; i < 4; ++i) m_RenderBlock.m_afValues[i] = f32(kRenderBlock + 4 + 4 * i);
  m_RenderBlock.m_uiFlags = u32(kRenderBlock + 20);
  m_uiFogWord = u32(kFogWord);
  for (std::uint32_t i = 0; i < 4; ++i) m_afFog[i] = f32(kFog + 4 * i);
  m_vFogColour = QyVector4(f32(kFog + 16), f32(kFog + 20), f32(kFog + 24), f32(kFog + 28));
  return true;
}

void QyDefAreaHeader::CreateDefNode() {
  auto* definition = new QyDefAreaNode;
  AttachDefNode(definition);
  definition->GetBounds() = m_Bounds;
  // A count of zero yields null here, which skips the filling.
  if (QyPortal* portals = definition->MakePortals(GetPortalCount())) {
    for (std::uint32_t i = 0; i < GetPortalCount(); ++i) {
      for (std::uint32_t k = 0; k < QyPortal::CORNERS; ++k) portals[i].SetCorner(k, m_aCorners[4 * i + k]);
      // Runs after the inner loop because the geometry is derived from all the corners of the
      // portal.
      portals[i].ComputeGeometry();
    }
  }
  // An area has no transform of its own.
  definition->SetTransformWord(0);
  definition->SetMatrix(QyMatrix44());
  definition->SetChannelIndex(-1);
  definition->SetSecondWord(static_cast<std::uint32_t>(-1));
  definition->SetFaceCamera(0);
  definition->SetAreaWord(m_uiAreaWord);
  QyDefRenderParams& block = definition->GetRenderBlock();
  block.m_iId = m_RenderBlock.m_iId;
  for (int i = 0; i < 4; ++i) block.m_afValues[i] = m_RenderBlock.m_afValues[i];
  block.m_uiFlags = m_RenderBlock.m_uiFlags;
  definition->SetFogWord(m_uiFogWord);
  definition->SetFog(m_afFog[0], m_afFog[1], m_afFog[2], m_afFog[3], m_vFogColour);
}
