/*
 * Fills a texture's description and animation parameters from a stored little-endian block and
 * points its pixel span either into that block or at a copy the object owns.
 */
#include "engine/draw/QyResTextureBase.h"

#include "engine/core/QyClassDesc.h"
#include "engine/draw/QyTextureManager.h"

QyResTextureBase::QyResTextureBase() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS_BY_NAME(QyResTextureBase, QyNodeBase, 176, QyTextureManager::Find())

bool QyResTextureBase::LoadStoredFields() {
  const QyByteReader bytes = GetStoredBytes();
  // This check covers every fixed offset below (the last read ends at byte 172), which is why the
  // reads are dereferenced untested.
  if (bytes.Size() < STORED_SIZE) return false;
  if (!QyResNode::LoadStoredFields()) return false;
  m_usWidth = *bytes.ReadU16LE(104);
  m_usHeight = *bytes.ReadU16LE(106);
  m_usBitsPerPixel = *bytes.ReadU16LE(108);
  m_usMipLevels = *bytes.ReadU16LE(110);
  m_uiFlags = *bytes.ReadU32LE(112);
  m_fMipLodBias = *bytes.ReadF32LE(116);
  m_afOffset[0] = *bytes.ReadF32LE(128);
  m_afOffset[1] = *bytes.ReadF32LE(132);
  m_afScrollSpeed[0] = *bytes.ReadF32LE(136);
  m_afScrollSpeed[1] = *bytes.ReadF32LE(140);
  m_fRotationSpeed = *bytes.ReadF32LE(144);
  m_uiSamplerWord = *bytes.ReadU32LE(148);
  m_afTileSize[0] = *bytes.ReadF32LE(152);
  m_afTileSize[1] = *bytes.ReadF32LE(156);
  m_fFrameRate = *bytes.ReadF32LE(160);
  m_usFirstFrame = *bytes.ReadU16LE(164);
  m_usLastFrame = *bytes.ReadU16LE(166);
  m_usFrameCount = *bytes.ReadU16LE(168);
  m_usFrameMode = *bytes.ReadU16LE(170);
  // The pixel data runs from its slot's target to the end of the block; a
  // slot that no fix-up relates means no pixels.
  m_PixelData = {};
  if (const std::optional<std::uint32_t> target = GetRelocatedTarget(STORED_PIXELS)) {
    // The length is what remains after the target: a 4096-byte block with target 176 gives 3920
    // bytes. The min stops the unsigned subtraction from wrapping when the target lies past the
    // end.
    if (auto span = bytes.ReadSpan(*target, bytes.Size() - std::min<std::size_t>(*target, bytes.Size()))) {
      m_PixelData = *span;
    }
  }
  return true;
}

void QyResTextureBase::SetPixelData(std::span<const std::uint8_t> pixels) {
  m_aOwnedPixels.assign(pixels.begin(), pixels.end());
  // Set after the assign, which may reallocate and leave an earlier span dangling.
  m_PixelData = m_aOwnedPixels;
}
