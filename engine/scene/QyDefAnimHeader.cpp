/*
 * Reads an animation header from a stored block and turns it into a stream definition. LoadStored
 * checks and copies the times, flags and channel indices, and CreateDefNode hands them to a new
 * node. They share the refusal reason: a failed load sets it, and CreateDefNode then makes
 * nothing. LoadStored must therefore run first.
 */
#include "engine/scene/QyDefAnimHeader.h"

#include <cmath>
#include <string>

#include "engine/common/QyByteReader.h"
#include "engine/common/QyDebugLine.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyManagerBase.h"
#include "engine/core/QyNodeBase.h"
#include "engine/scene/QyAnimationManager.h"
#include "engine/scene/QyDefAnimStreamNode.h"

QY_DEFINE_CHUNK_HEADER_CLASS(QyDefAnimHeader, QyChunkHeaderBase, "QADH", STORED_ANIM_SIZE,
                             QyAnimationManager::Find())

bool QyDefAnimHeader::Refuse(const char* reason) {
  m_pcRefusal = reason;
  // Drops indices kept from an earlier successful load.
  m_aChannelIndices.clear();
  const char* name = GetName() ? GetName() : "NoName";
  QyDebugLine((std::string("QyDefAnimHeader \"") + name + "\" refused: " + reason + "\n").c_str());
  return false;
}

bool QyDefAnimHeader::LoadStored(const QyNodeBase& block, std::uint32_t offset) {
  m_pcRefusal = nullptr;
  if (!QyChunkHeaderBase::LoadStored(block, offset)) return Refuse("the common head does not fit");
  const QyByteReader bytes = block.GetStoredBytes();
  if (!bytes.Has(offset, STORED_ANIM_SIZE)) return Refuse("the header does not fit the block");
  // The range check above is what lets these reads be dereferenced without a test of their own.
  m_fStartTime = *bytes.ReadF32LE(std::size_t{offset} + STORED_START_TIME);
  m_fEndTime = *bytes.ReadF32LE(std::size_t{offset} + STORED_END_TIME);
  m_fDuration = *bytes.ReadF32LE(std::size_t{offset} + STORED_DURATION);
  m_fLoopTime = *bytes.ReadF32LE(std::size_t{offset} + STORED_LOOP_TIME);
  // An instance keeps its time within [0, duration]: no such range exists
  // for a negative or undefined length.
  for (const float time : {m_fStartTime, m_fEndTime, m_fDuration, m_fLoopTime}) {
    if (!std::isfinite(time)) return Refuse("a time is not a finite number");
  }
  // A duration of 0 is accepted.
  if (m_fDuration < 0.0f) return Refuse("the duration is negative");
  // Widened before it is doubled: in 32 bits a count of 0x80000000 would give a size of 0 and pass
  // the range check.
  const std::uint64_t count = *bytes.ReadU32LE(std::size_t{offset} + STORED_STREAM_TOTAL);
  m_uiFlags = *bytes.ReadU32LE(std::size_t{offset} + STORED_FLAGS);

  std::vector<std::uint16_t> indices;
  // With no streams the array's pointer is not looked at, so it need not resolve.
  if (count > 0) {
    // A size in 64 bits, so that no count wraps it.
    const std::optional<std::uint32_t> at = block.GetRelocatedTarget(offset + STORED_CHANNEL_INDICES);
    if (!at || !bytes.Has(*at, count * 2)) return Refuse("the channel index array does not fit the block");
    indices.resize(count);
    for (std::uint64_t i = 0; i < count; ++i) indices[i] = *bytes.ReadU16LE(*at + 2 * i);
  }
  // Assigned only after the whole array has been read.
  m_aChannelIndices = std::move(indices);
  return true;
}

void QyDefAnimHeader::CreateDefNode() {
  if (m_pcRefusal) return;
  // The animation manager lists its stream definitions newest first; the
  // common steps then find it listed.
  auto* definition = new QyDefAnimStreamNode;
  if (QyManagerBase* manager = definition->GetManager()) manager->AddDefNode(definition);
  AttachDefNode(definition);
  definition->SetTimes(m_fStartTime, m_fEndTime, m_fDuration, m_fLoopTime);
  definition->SetFlags(m_uiFlags);
  definition->SetChannelIndices(std::move(m_aChannelIndices));
  // A moved-from vector has no specified content, so the member is emptied explicitly.
  m_aChannelIndices = {};
}
