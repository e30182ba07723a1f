/*
 * Checks a lip-sync file once, before an animation is built on it, so that later key lookups can
 * index the bytes without checks of their own. Create is the way in, since the constructor reads
 * the head unchecked.
 */
#include "xq/animation/XQAnimationKeyed.h"

#include "xq/animation/XQAnimationInstanceKeyed.h"
#include "xq/util/XQFatalError.h"

namespace {

std::uint32_t U32At(std::span<const std::uint8_t> data, std::size_t offset) {
  // Each byte is widened before its shift, as a high byte shifted by 24 would overflow a signed
  // int.
  return static_cast<std::uint32_t>(data[offset]) | (static_cast<std::uint32_t>(data[offset + 1]) << 8) |
         (static_cast<std::uint32_t>(data[offset + 2]) << 16) |
         (static_cast<std::uint32_t>(data[offset + 3]) << 24);
}

}  // namespace

bool XQAnimationKeyed::IsValidData(std::span<const std::uint8_t> data) {
  // This comes first because the counts are read from inside the head.
  if (data.size() < kKeyOffset) return false;
  const std::uint64_t channels = U32At(data, 16);
  const std::uint64_t keys = U32At(data, 20);
  if (channels > kMaxChannels) return false;
  return kKeyOffset + keys * channels <= data.size();
}

XQAnimationKeyed* XQAnimationKeyed::Create(const char* name, std::vector<std::uint8_t> data) {
  if (!IsValidData(data)) return nullptr;
  return new XQAnimationKeyed(name, std::move(data));
}

XQAnimationKeyed::XQAnimationKeyed(const char* name, std::vector<std::uint8_t> data)
    : XQAnimation(name),
      m_data(std::move(data)),
      m_channelCount(U32At(m_data, 16)),
      m_keyCount(U32At(m_data, 20)),
      m_startOffset(static_cast<std::int32_t>(U32At(m_data, 24))),
      m_duration(static_cast<float>(m_keyCount) / 25.0f) {}

XQAnimationInstance* XQAnimationKeyed::CreateInstance(XQModel* /*model*/) {
  auto* newInstance = new XQAnimationInstanceKeyed(this);
  XQ_ASSERT(newInstance);
  return newInstance;
}
