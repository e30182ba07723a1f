/*
 * Reads a skeleton from a package block and hands it to a new animator definition. LoadStored
 * checks that each array lies inside the block before reading it, decodes into local vectors, and
 * moves them into the members only after the whole skeleton has passed. CreateDefNode then moves
 * them on into the definition, so it must run after LoadStored; a recorded refusal makes it do
 * nothing.
 */
#include "engine/scene/QyDefAnimatorHeader.h"

#include <string>

#include "engine/common/QyByteReader.h"
#include "engine/common/QyDebugLine.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyNodeBase.h"
#include "engine/scene/QyAnimationManager.h"
#include "engine/scene/QyDefAnimatorNode.h"

namespace {

// The offset of the array a pointer slot names, when the slot has a fix-up
// and `bytes` bytes from there lie inside the block.
std::optional<std::uint32_t> ArrayAt(const QyNodeBase& block, std::uint32_t slot, std::uint64_t bytes) {
  // A slot without a fix-up yields no offset, so its raw contents are never taken for one.
  const std::optional<std::uint32_t> target = block.GetRelocatedTarget(slot);
  if (!target || !block.GetStoredBytes().Has(*target, bytes)) return std::nullopt;
  return target;
}

}  // namespace

QY_DEFINE_CHUNK_HEADER_CLASS(QyDefAnimatorHeader, QyChunkHeaderBase, "QMAD", STORED_ANIMATOR_SIZE,
                             QyAnimationManager::Find())

bool QyDefAnimatorHeader::Refuse(const char* reason) {
  // Only the pointer is kept, so a reason must outlive the header; the callers pass string
  // literals or the result of CheckSkeleton, which returns literals too.
  m_pcRefusal = reason;
  m_aBinds.clear();
  m_aInfos.clear();
  m_aNames.clear();
  const char* name = GetName() ? GetName() : "NoName";
  QyDebugLine((std::string("QyDefAnimatorHeader \"") + name + "\" refused: " + reason + "\n").c_str());
  return false;
}

bool QyDefAnimatorHeader::LoadStored(const QyNodeBase& block, std::uint32_t offset) {
  m_pcRefusal = nullptr;
  if (!QyChunkHeaderBase::LoadStored(block, offset)) return Refuse("the common head does not fit");
  const QyByteReader bytes = block.GetStoredBytes();
  // Once the 120 header bytes are known to be there, the count reads below can be dereferenced
  // without a test.
  if (!bytes.Has(offset, STORED_ANIMATOR_SIZE)) return Refuse("the header does not fit the block");
  // Sizes in 64 bits: a count from the file never wraps a size.
  const std::uint64_t transforms = *bytes.ReadU32LE(offset + STORED_TRANSFORM_COUNT);
  // The sum is 64-bit because transforms is: 5 + 0xFFFFFFFF gives 0x100000004, where 32 bits would
  // wrap to 4.
  const std::uint64_t channels = transforms + *bytes.ReadU32LE(offset + STORED_DEFORMER_COUNT);

  std::uint32_t binds = 0;
  std::uint32_t infos = 0;
  std::uint32_t names = 0;
  if (transforms > 0) {
    // A count of 0x4000001 needs 0x100000040 bytes; cut to 32 bits that would be 64 and would pass
    // as a single matrix.
    const std::optional<std::uint32_t> at = ArrayAt(block, offset + STORED_BINDS, transforms * 64);
    if (!at) return Refuse("the bind matrices do not fit the block");
    binds = *at;
  }
  if (channels > 0) {
    const std::optional<std::uint32_t> infoAt = ArrayAt(block, offset + STORED_INFOS, channels * 8);
    if (!infoAt) return Refuse("the channel infos do not fit the block");
    const std::optional<std::uint32_t> nameAt = ArrayAt(block, offset + STORED_NAMES, channels * 8);
    if (!nameAt) return Refuse("the channel names do not fit the block");
    infos = *infoAt;
    names = *nameAt;
  }

  // Every array fits the block, so the counts are bounded by its size.
  std::vector<QyMatrix44> bindMatrices(transforms);
  for (std::uint64_t b = 0; b < transforms; ++b) {
    for (int i = 0; i < 16; ++i) {
      // The sixteen floats are stored row by row, so float 12 lands in m[3][0].
      bindMatrices[b].m[i / 4][i % 4] = *bytes.ReadF32LE(binds + b * 64 + 4 * i);
    }
  }
  std::vector<QyAnimChannelInfo> channelInfos(channels);
  std::vector<std::string> channelNames(channels);
  for (std::uint64_t c = 0; c < channels; ++c) {
    channelInfos[c].m_uiFlags = *bytes.ReadU32LE(infos + c * 8);
    channelInfos[c].m_iParent = *bytes.ReadI32LE(infos + c * 8 + 4);
    const auto slot = static_cast<std::uint32_t>(names + c * 8);
    // The skipped entry stays an empty string, which keeps names and infos aligned by channel.
    if (!block.GetRelocatedTarget(slot)) continue;  // an unnamed channel
    const std::optional<const char*> text = ReadStoredText(block, slot);
    if (!text) return Refuse("a channel name does not end inside the block");
    channelNames[c] = *text;
  }
  if (const char* fault =
          QyDefAnimatorNode::CheckSkeleton(bindMatrices.size(), channelInfos, channelNames.size())) {
    return Refuse(fault);
  }
  m_aBinds = std::move(bindMatrices);
  m_aInfos = std::move(channelInfos);
  m_aNames = std::move(channelNames);
  return true;
}

void QyDefAnimatorHeader::CreateDefNode() {
  if (m_pcRefusal) return;
  // The manager's definition list holds the definition (as for every header).
  auto* definition = new QyDefAnimatorNode;
  AttachDefNode(definition);
  // The result can be ignored because LoadStored has already run the same CheckSkeleton on these
  // arrays.
  definition->SetSkeleton(std::move(m_aBinds), std::move(m_aInfos), std::move(m_aNames));
  m_aBinds = {};
  m_aInfos = {};
  m_aNames = {};
}
