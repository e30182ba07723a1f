#include "xq/objectmanager/XQSetImage.h"

#include <array>
#include <cstring>

#include "engine/common/QyByteReader.h"

namespace {

struct ListHeader {
  std::size_t countAt;
  std::size_t firstAt;
};

constexpr std::array<ListHeader, 5> kLists = {{{4, 24}, {6, 26}, {10, 30}, {14, 34}, {18, 38}}};

constexpr std::size_t ListIndex(XQSetList list) {
  return static_cast<std::size_t>(list);
}

// Where the name or hash of record `at` lies, from the counted forms; the
// sums are made in 64 bits, so no count can wrap them.
std::optional<std::uint64_t> CountedFieldOf(const QyByteReader& r, XQSetList list, std::uint64_t at) {
  switch (list) {
    case XQSetList::LogicVolumes:
      return at + 200;
    case XQSetList::CameraVolumes: {
      const auto c = r.ReadU32LE(static_cast<std::size_t>(at + 204));
      if (!c) return std::nullopt;
      return at + 208 + 4 * static_cast<std::uint64_t>(*c);
    }
    case XQSetList::LocationTags:
      return at + 24;
    case XQSetList::Paths: {
      const auto p = r.ReadU32LE(static_cast<std::size_t>(at));
      if (!p) return std::nullopt;
      return at + 16 + 28 * static_cast<std::uint64_t>(*p);
    }
    case XQSetList::CameraAnimations: {
      const auto k = r.ReadU16LE(static_cast<std::size_t>(at + 10));
      if (!k) return std::nullopt;
      return at + 12 + 32 * static_cast<std::uint64_t>(*k);
    }
  }
  return std::nullopt;
}

const char* CheckRecord(const QyByteReader& r, XQSetList list, std::uint64_t at) {
  // The fixed part of each record that is read.
  static constexpr std::array<std::uint64_t, 5> kFixed = {204, 208, 24, 4, 12};
  if (!r.Has(static_cast<std::size_t>(at), static_cast<std::size_t>(kFixed[ListIndex(list)])))
    return "a record lies outside the image";
  const auto field = CountedFieldOf(r, list, at);
  if (!field || *field > r.Size()) return "a record's field lies outside the image";
  const auto offset = static_cast<std::size_t>(*field);
  switch (list) {
    case XQSetList::LogicVolumes:
    case XQSetList::CameraVolumes:
      if (!r.Has(offset, 4)) return "a volume's name hash lies outside the image";
      break;
    default:
      if (!r.ReadText(offset)) return "a name does not end inside the image";
      break;
  }
  return nullptr;
}

void StoreU32(std::uint8_t* at, std::uint32_t value) {
  for (int b = 0; b < 4; ++b) at[b] = static_cast<std::uint8_t>(value >> (8 * b));
}

}  // namespace

const char* XQSetImage::Check(std::span<const std::uint8_t> bytes) {
  const QyByteReader r(bytes);
  if (!r.Has(0, kOffsetTable)) return "the header is short";
  const std::uint64_t tableEntries = (r.Size() - kOffsetTable) / 4;
  for (std::size_t l = 0; l < kLists.size(); ++l) {
    const auto list = static_cast<XQSetList>(l);
    const std::uint32_t count = *r.ReadU16LE(kLists[l].countAt);
    const std::uint32_t first = *r.ReadU16LE(kLists[l].firstAt);
    if ((list == XQSetList::LogicVolumes || list == XQSetList::CameraVolumes) && count > kMaxVolumes)
      return "more than 256 volumes of a kind";
    if (static_cast<std::uint64_t>(first) + count > tableEntries)
      return "a list lies outside the offset table";
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::uint32_t at = *r.ReadU32LE(kOffsetTable + 4 * (static_cast<std::size_t>(first) + i));
      if (const char* why = CheckRecord(r, list, at)) return why;
    }
  }
  return nullptr;
}

const char* XQSetImage::Load(std::vector<std::uint8_t> bytes) {
  if (const char* why = Check(bytes)) return why;
  m_bytes = std::move(bytes);
  Index();
  return nullptr;
}

void XQSetImage::Unload() {
  m_bytes.clear();
  for (auto& v : m_offsets) v.clear();
  for (auto& v : m_names) v.clear();
  for (auto& v : m_hashes) v.clear();
  m_cameraAnimations.clear();
}

void XQSetImage::Index() {
  const QyByteReader r(m_bytes);
  for (std::size_t l = 0; l < kLists.size(); ++l) {
    const auto list = static_cast<XQSetList>(l);
    const std::uint32_t count = r.ReadU16LE(kLists[l].countAt).value_or(0);
    const std::uint32_t first = r.ReadU16LE(kLists[l].firstAt).value_or(0);
    m_offsets[l].resize(count);
    const bool volumes = list == XQSetList::LogicVolumes || list == XQSetList::CameraVolumes;
    m_hashes[l].clear();
    m_names[l].clear();
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::uint32_t at = U32(kOffsetTable + 4 * (static_cast<std::size_t>(first) + i));
      m_offsets[l][i] = at;
      const auto field = CountedFieldOf(r, list, at);
      const auto offset = static_cast<std::size_t>(field.value_or(0));
      if (volumes) {
        m_hashes[l].push_back(U32(offset));
      } else {
        m_names[l].push_back(r.ReadText(offset).value_or(std::string_view{}));
      }
    }
  }
  // Camera animations are handed out by address: their heads are decoded
  // once (the check proved the 12 bytes inside the image).
  const std::vector<std::uint32_t>& animations = m_offsets[ListIndex(XQSetList::CameraAnimations)];
  m_cameraAnimations.assign(animations.size(), XQCameraAnimationData{});
  for (std::size_t i = 0; i < animations.size(); ++i) {
    const std::size_t at = animations[i];
    XQCameraAnimationData& head = m_cameraAnimations[i];
    head.unused0 = r.ReadU32LE(at).value_or(0);
    head.keyRate = r.ReadF32LE(at + 4).value_or(0.0f);
    head.unused8 = r.ReadU16LE(at + 8).value_or(0);
    head.numKeys = r.ReadU16LE(at + 10).value_or(0);
  }
}

std::uint32_t XQSetImage::U32(std::size_t offset) const {
  return QyByteReader(m_bytes).ReadU32LE(offset).value_or(0);
}

std::uint32_t XQSetImage::Count(XQSetList list) const {
  return static_cast<std::uint32_t>(m_offsets[ListIndex(list)].size());
}

std::uint32_t XQSetImage::RecordOffset(XQSetList list, std::uint32_t i) const {
  const auto& offsets = m_offsets[ListIndex(list)];
  return i < offsets.size() ? offsets[i] : 0;
}

std::string_view XQSetImage::Name(XQSetList list, std::uint32_t i) const {
  const auto& names = m_names[ListIndex(list)];
  return i < names.size() ? names[i] : std::string_view{};
}

std::uint32_t XQSetImage::Hash(XQSetList list, std::uint32_t i) const {
  const auto& hashes = m_hashes[ListIndex(list)];
  return i < hashes.size() ? hashes[i] : 0;
}

std::uint32_t XQSetImage::Flags(XQSetList list, std::uint32_t i) const {
  return U32(static_cast<std::size_t>(RecordOffset(list, i)) + 196);
}

void XQSetImage::SetFlags(XQSetList list, std::uint32_t i, std::uint32_t flags) {
  const std::size_t at = static_cast<std::size_t>(RecordOffset(list, i)) + 196;
  if (QyByteReader(m_bytes).Has(at, 4)) StoreU32(m_bytes.data() + at, flags);
}

float XQSetImage::TagValue(std::uint32_t i, std::uint32_t k) const {
  const std::size_t at = static_cast<std::size_t>(RecordOffset(XQSetList::LocationTags, i)) + 4 * k;
  return k < 6 ? QyByteReader(m_bytes).ReadF32LE(at).value_or(0.0f) : 0.0f;
}

XQFrustum XQSetImage::VolumePlanes(std::uint32_t i) const {
  XQFrustum frustum;
  const QyByteReader r(m_bytes);
  const std::size_t at = RecordOffset(XQSetList::LogicVolumes, i);
  if (i >= Count(XQSetList::LogicVolumes)) return frustum;
  for (std::size_t p = 0; p < 6; ++p) {
    const std::size_t plane = at + 16 * p;
    frustum.m_planes[p].m_normal =
        XQVector3(r.ReadF32LE(plane).value_or(0.0f), r.ReadF32LE(plane + 4).value_or(0.0f),
                  r.ReadF32LE(plane + 8).value_or(0.0f));
    frustum.m_planes[p].m_distance = r.ReadF32LE(plane + 12).value_or(0.0f);
  }
  return frustum;
}

const XQCameraAnimationData* XQSetImage::CameraAnimation(std::uint32_t i) const {
  return i < m_cameraAnimations.size() ? &m_cameraAnimations[i] : nullptr;
}

std::int32_t XQSetImage::CameraAnimationIndex(const XQCameraAnimationData* animData) const {
  for (std::size_t i = 0; i < m_cameraAnimations.size(); ++i) {
    if (&m_cameraAnimations[i] == animData) return static_cast<std::int32_t>(i);
  }
  return -1;
}
