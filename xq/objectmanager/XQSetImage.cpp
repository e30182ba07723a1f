/*
 * Validates the bytes of a set, then turns them into lists that the rest of the program can query.
 * `Load` runs `Check`, `Unload`, `Index` and `Decode` in that order: `Check` proves that the
 * records read later lie inside the image, `Index` collects offsets, names and hashes, and
 * `Decode` builds the typed records from those offsets. `CheckReferences` is a separate pass over
 * indices between lists and needs bytes that `Check` accepted. Path segments wait until `Path` is
 * first called, and flags live both in the raw bytes and in the decoded camera volumes.
 */
#include "xq/objectmanager/XQSetImage.h"

#include <array>
#include <cstring>

#include "engine/common/QyByteReader.h"
#include "xq/objectmanager/XQSetDataFile.h"

namespace {

// Where the header keeps a list's two 16-bit numbers: its record count and the index of its first
// entry in the shared offset table. The first list, for example, has its count at byte 4 and its
// first index at byte 24.
struct ListHeader {
  std::size_t countAt;
  std::size_t firstAt;
};

// In the order of `XQSetList`.
constexpr std::array<ListHeader, 9> kLists = {
    {{4, 24}, {6, 26}, {10, 30}, {14, 34}, {18, 38}, {8, 28}, {12, 32}, {16, 36}, {20, 40}}};

constexpr std::uint64_t kLightSize = 60;
constexpr std::uint64_t kCameraHeader = 20;
constexpr std::uint64_t kSectorHeader = 16;
constexpr std::uint64_t kSegmentSize = 28;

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
      // The hash follows a counted array of 4-byte sector indices. A record at 1000 with 3 sectors
      // has its count at 1204 and its hash at 1000 + 208 + 12 = 1220.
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
    // These lists have neither name nor hash here; `Index` takes the empty result as the sign to
    // store none.
    case XQSetList::Sectors:
    case XQSetList::Cameras:
    case XQSetList::Lights:
    case XQSetList::Grids:
      break;
  }
  return std::nullopt;
}

// A sector's three texts, each at an offset from the record's start.
const char* CheckSector(const QyByteReader& r, std::uint64_t at) {
  if (!r.Has(static_cast<std::size_t>(at), kSectorHeader)) return "a sector record lies outside the image";
  // Visits the offsets at 4, 8 and 12. The 16 bytes tested above are what allow the reads to be
  // dereferenced without a further test.
  for (std::size_t field = 4; field < kSectorHeader; field += 4) {
    const std::uint64_t text = at + *r.ReadU32LE(static_cast<std::size_t>(at + field));
    // Compared in 64 bits before the narrowing cast, so a large offset cannot turn into a small
    // valid one where size_t is 32 bits.
    if (text >= r.Size() || !r.ReadText(static_cast<std::size_t>(text)))
      return "a sector's text does not end inside the image";
  }
  return nullptr;
}

// The tests build on each other: the 20 common bytes must be present before the type can be read,
// and the type must be in the table before it can give the full size. A type 6 camera then needs
// 60 bytes; type 0 has size 0 in the table and needs no more than the common part.
const char* CheckCamera(const QyByteReader& r, std::uint64_t at) {
  if (!r.Has(static_cast<std::size_t>(at), kCameraHeader)) return "a camera record lies outside the image";
  const std::uint32_t type = *r.ReadU32LE(static_cast<std::size_t>(at));
  if (type >= static_cast<std::uint32_t>(g_numCameraInfos)) return "a camera has an unknown type";
  const std::uint64_t size = g_cameraInfos[type].size;
  if (!r.Has(static_cast<std::size_t>(at), static_cast<std::size_t>(size)))
    return "a camera's fields lie outside the image";
  return nullptr;
}

// Sizes fit in 64 bits; a record at `at` of `size` bytes ends inside the image.
bool Fits(const QyByteReader& r, std::uint64_t at, std::uint64_t size) {
  // Subtracts instead of adding so the sum cannot wrap, and the first test keeps the subtraction
  // from going below zero. With 100 bytes, a 60-byte record at 90 fails because only 10 remain.
  return at <= r.Size() && size <= r.Size() - at;
}

const char* CheckRecord(const QyByteReader& r, XQSetList list, std::uint64_t at) {
  switch (list) {
    case XQSetList::Sectors:
      return CheckSector(r, at);
    case XQSetList::Cameras:
      return CheckCamera(r, at);
    case XQSetList::Lights:
      return Fits(r, at, kLightSize) ? nullptr : "a light record lies outside the image";
    case XQSetList::Grids:
      return nullptr;
    case XQSetList::Paths:
      if (!Fits(r, at, 16)) return "a path record lies outside the image";
      break;
    default:
      break;
  }
  // The fixed part of each record that is read.
  static constexpr std::array<std::uint64_t, 5> kFixed = {204, 208, 24, 16, 12};
  // The counts that `CountedFieldOf` reads lie within these fixed parts, for example bytes 204 to
  // 207 of a camera volume, so this test has to come first. The four lists without a counted field
  // have already returned.
  if (!r.Has(static_cast<std::size_t>(at), static_cast<std::size_t>(kFixed[ListIndex(list)])))
    return "a record lies outside the image";
  const auto field = CountedFieldOf(r, list, at);
  // The name or hash lies behind the counted array, so this one comparison also proves the whole
  // array inside the image. Later code relies on that when it sizes vectors from the stored
  // counts. A sector count of 4294967295 gives an offset above 17 billion and fails here.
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

// Writes the low byte first whatever the host's byte order, matching the little-endian reads:
// 0x11223344 is stored as 44 33 22 11.
void StoreU32(std::uint8_t* at, std::uint32_t value) {
  for (int b = 0; b < 4; ++b) at[b] = static_cast<std::uint8_t>(value >> (8 * b));
}

}  // namespace

const char* XQSetImage::Check(std::span<const std::uint8_t> bytes) {
  const QyByteReader r(bytes);
  if (!r.Has(0, kOffsetTable)) return "the header is short";
  // Counts whole 4-byte entries up to the end of the image. The header test above keeps the
  // subtraction from wrapping.
  const std::uint64_t tableEntries = (r.Size() - kOffsetTable) / 4;
  for (std::size_t l = 0; l < kLists.size(); ++l) {
    const auto list = static_cast<XQSetList>(l);
    const std::uint32_t count = *r.ReadU16LE(kLists[l].countAt);
    const std::uint32_t first = *r.ReadU16LE(kLists[l].firstAt);
    if ((list == XQSetList::LogicVolumes || list == XQSetList::CameraVolumes) && count > kMaxVolumes)
      return "more than 256 volumes of a kind";
    // With 10 entries, a list starting at 8 with 3 records needs 11 and fails. Passing this is
    // what makes the unchecked reads of the table in the loop below valid.
    if (static_cast<std::uint64_t>(first) + count > tableEntries)
      return "a list lies outside the offset table";
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::uint32_t at = *r.ReadU32LE(kOffsetTable + 4 * (static_cast<std::size_t>(first) + i));
      if (const char* why = CheckRecord(r, list, at)) return why;
    }
  }
  return nullptr;
}

// Call only on bytes that `Check` accepted: the reads here are dereferenced without a test, and a
// camera's type indexes the table directly.
const char* XQSetImage::CheckReferences(std::span<const std::uint8_t> bytes) {
  const QyByteReader r(bytes);
  auto list = [&](XQSetList which) {
    const std::size_t l = ListIndex(which);
    return std::pair<std::uint32_t, std::uint32_t>(*r.ReadU16LE(kLists[l].countAt),
                                                   *r.ReadU16LE(kLists[l].firstAt));
  };
  auto recordAt = [&](std::uint32_t first, std::uint32_t i) {
    return static_cast<std::size_t>(*r.ReadU32LE(kOffsetTable + 4 * (static_cast<std::size_t>(first) + i)));
  };
  const auto [volumes, firstVolume] = list(XQSetList::CameraVolumes);
  const auto [sectors, firstSector] = list(XQSetList::Sectors);
  const auto [cameras, firstCamera] = list(XQSetList::Cameras);
  const auto [paths, firstPath] = list(XQSetList::Paths);
  // Only the counts of these two lists are needed; the casts keep the unused halves of the pairs
  // from raising warnings.
  static_cast<void>(firstSector);
  static_cast<void>(firstPath);
  if (volumes == 0) return "no camera volume";
  for (std::uint32_t v = 0; v < volumes; ++v) {
    const std::size_t at = recordAt(firstVolume, v);
    if (*r.ReadU32LE(at + 200) >= cameras) return "a camera volume's camera is beyond the camera list";
    const std::uint32_t n = *r.ReadU32LE(at + 204);
    for (std::uint32_t k = 0; k < n; ++k) {
      if (*r.ReadU32LE(at + 208 + 4 * static_cast<std::size_t>(k)) >= sectors)
        return "a camera volume's sector is beyond the sector list";
    }
  }
  for (std::uint32_t c = 0; c < cameras; ++c) {
    const std::size_t at = recordAt(firstCamera, c);
    const XQCameraInfo& info = g_cameraInfos[*r.ReadU32LE(at)];
    // Bit 0 marks a rail. Cameras without it have no path indices to compare.
    if ((info.flagBits & 1u) == 0) continue;
    const std::size_t rail = at + info.offsetsByFlagBit[0];
    // The two path indices are 16-bit values 4 bytes apart. For type 3 the rail starts at 32, so
    // they lie at 32 and 36 from the record's start.
    if (*r.ReadU16LE(rail) >= paths || *r.ReadU16LE(rail + 4) >= paths)
      return "a camera's path is beyond the path list";
  }
  return nullptr;
}

const char* XQSetImage::Load(std::vector<std::uint8_t> bytes) {
  // Checked before anything is cleared, so rejected bytes leave the image loaded earlier
  // untouched.
  if (const char* why = Check(bytes)) return why;
  // A reloaded image starts from nothing: the decoded lists append.
  Unload();
  m_bytes = std::move(bytes);
  // `Decode` walks the offsets that `Index` stores, so the two cannot trade places.
  Index();
  Decode();
  return nullptr;
}

// Clears everything derived from the bytes together with them, since stored names are views into
// `m_bytes`. Pointers and spans handed out earlier by the lookups are invalid afterwards.
void XQSetImage::Unload() {
  m_bytes.clear();
  for (auto& v : m_offsets) v.clear();
  for (auto& v : m_names) v.clear();
  for (auto& v : m_hashes) v.clear();
  m_cameraAnimations.clear();
  m_cameraAnimationKeys.clear();
  m_cameraVolumes.clear();
  m_sectors.clear();
  m_cameras.clear();
  m_lights.clear();
  m_lightOrder.clear();
  m_paths.clear();
  m_lastCameraVolume = -1;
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
      // Within a checked image a list has the field for each of its records or for none, so the
      // appended names and hashes keep the same index as their records. For a list without them,
      // `Name` gives an empty view and `Hash` gives 0.
      if (!field) continue;
      const auto offset = static_cast<std::size_t>(*field);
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
  // Sized in one step and not grown afterwards, which keeps the addresses handed out by
  // `CameraAnimation` valid until the next unload or load.
  m_cameraAnimations.assign(animations.size(), XQCameraAnimationData{});
  for (std::size_t i = 0; i < animations.size(); ++i) {
    const std::size_t at = animations[i];
    XQCameraAnimationData& head = m_cameraAnimations[i];
    head.unused0 = r.ReadU32LE(at).value_or(0);
    head.keyRate = r.ReadF32LE(at + 4).value_or(0.0f);
    head.unused8 = r.ReadU16LE(at + 8).value_or(0);
    head.numKeys = r.ReadU16LE(at + 10).value_or(0);
  }
  // Their keys too: the check proved the 32 x count bytes behind each head
  // inside the image.
  m_cameraAnimationKeys.assign(animations.size(), {});
  for (std::size_t i = 0; i < animations.size(); ++i) {
    std::vector<XQCameraAnimationKey>& keys = m_cameraAnimationKeys[i];
    keys.resize(m_cameraAnimations[i].numKeys);
    for (std::size_t k = 0; k < keys.size(); ++k) {
      // Keys follow the 12-byte head in steps of 32, so key 2 starts 76 bytes into the record.
      // Each is one integer and seven floats.
      const std::size_t at = animations[i] + 12 + 32 * k;
      auto f32 = [&](std::size_t field) { return r.ReadF32LE(at + field).value_or(0.0f); };
      keys[k] = XQCameraAnimationKey{r.ReadU32LE(at).value_or(0),
                                     XQVector3(f32(4), f32(8), f32(12)),
                                     f32(16),
                                     f32(20),
                                     f32(24),
                                     f32(28)};
    }
  }
}

// Appends to the camera volume, sector, camera and light lists, so they must be empty on entry;
// `Load` sees to that. Reads that fall outside the bytes give zero or an empty text.
void XQSetImage::Decode() {
  const QyByteReader r(m_bytes);
  auto f32 = [&](std::size_t at) { return r.ReadF32LE(at).value_or(0.0f); };
  auto u32 = [&](std::size_t at) { return r.ReadU32LE(at).value_or(0); };
  auto u16 = [&](std::size_t at) { return r.ReadU16LE(at).value_or(0); };
  auto s16 = [&](std::size_t at) { return static_cast<std::int16_t>(u16(at)); };
  auto text = [&](std::size_t at) { return r.ReadText(at).value_or(std::string_view{}); };

  for (const std::uint32_t at : m_offsets[ListIndex(XQSetList::CameraVolumes)]) {
    XQSetCameraVolume& v = m_cameraVolumes.emplace_back();
    // Six planes of four floats take bytes 0 to 95. The next field read is at 192; the bytes
    // between are not decoded.
    for (std::size_t p = 0; p < 6; ++p) {
      for (std::size_t k = 0; k < 4; ++k) v.planes[p][k] = f32(at + 16 * p + 4 * k);
    }
    v.precedence = u32(at + 192);
    v.flags = u32(at + 196);
    v.camera = u32(at + 200);
    // The check has already limited this count to what fits in the image, so the resize cannot ask
    // for more than the bytes can back.
    v.sectors.resize(u32(at + 204));
    for (std::size_t k = 0; k < v.sectors.size(); ++k) v.sectors[k] = u32(at + 208 + 4 * k);
  }
  for (const std::uint32_t at : m_offsets[ListIndex(XQSetList::Sectors)]) {
    // Text offsets count from the start of the sector's own record, not from the start of the
    // image.
    m_sectors.push_back(XQSetSector{text(at + std::size_t{u32(at + 4)}), text(at + std::size_t{u32(at + 8)}),
                                    text(at + std::size_t{u32(at + 12)})});
  }
  for (const std::uint32_t at : m_offsets[ListIndex(XQSetList::Cameras)]) {
    XQSetCamera& c = m_cameras.emplace_back();
    c.sd.type = u32(at);
    c.sd.position = XQVector3(f32(at + 4), f32(at + 8), f32(at + 12));
    c.sd.hfov = f32(at + 16);
    c.fieldMask = XQSetDataFile::GetCameraInfoMask(static_cast<std::int32_t>(c.sd.type));
    // The fallback to row 0 keeps the index inside the table. Its mask would be 0 in that case, so
    // none of the optional fields below would be read.
    const XQCameraInfo& info = g_cameraInfos[c.sd.type < 7 ? c.sd.type : 0];
    // Each optional part is read only when the type's mask has its bit; otherwise the member keeps
    // the value it was constructed with.
    if ((c.fieldMask & 1u) != 0) {
      const std::size_t field = at + info.offsetsByFlagBit[0];
      c.guidePath = u16(field);
      c.railPath = u16(field + 4);
    }
    if ((c.fieldMask & 2u) != 0) {
      const std::size_t field = at + info.offsetsByFlagBit[1];
      c.orientation = XQCameraNonTrackerData{f32(field), f32(field + 4), f32(field + 8)};
    }
    if ((c.fieldMask & 4u) != 0) {
      // Four switches come first and the four floats 16 bytes later. For type 6 the part starts at
      // 28, so the switches fill 28 to 43 and the floats 44 to 59, the end of the 60-byte record.
      const std::size_t field = at + info.offsetsByFlagBit[2];
      for (std::size_t k = 0; k < 4; ++k) {
        c.limitSwitches[k] = u32(field + 4 * k);
        c.limits[k] = f32(field + 16 + 4 * k);
      }
    }
  }
  for (const std::uint32_t at : m_offsets[ListIndex(XQSetList::Lights)]) {
    XQSetLight& g = m_lights.emplace_back();
    g.type = u32(at);
    g.position = XQVector3(f32(at + 4), f32(at + 8), f32(at + 12));
    for (std::size_t k = 0; k < 3; ++k) g.angles[k] = f32(at + 16 + 4 * k);
    g.colour = u32(at + 28);
    g.intensity = f32(at + 32);
    g.coneAngle = f32(at + 36);
    g.penumbra = f32(at + 40);
    g.spotParameter = f32(at + 44);
    g.range = f32(at + 48);
    // Read as signed: the stored value 0xFFFF becomes -1 and so sorts behind a priority of 0.
    g.priority = s16(at + 52);
    g.excluded = s16(at + 54);
    g.decayRate = u32(at + 56);
  }
  m_lightOrder.resize(m_lights.size());
  // Starts as file order. `XQSet::SortLights` later rearranges only these indices, so `Light`
  // keeps taking positions in the file's list.
  for (std::size_t i = 0; i < m_lightOrder.size(); ++i) m_lightOrder[i] = static_cast<std::uint32_t>(i);
  // Only the heads of the paths: their segments are decoded on first use.
  const std::vector<std::uint32_t>& paths = m_offsets[ListIndex(XQSetList::Paths)];
  m_paths.resize(paths.size());
  for (std::size_t i = 0; i < paths.size(); ++i) {
    PathHead& head = m_paths[i];
    head.at = paths[i];
    head.count = u32(paths[i]);
    head.totalLength = f32(paths[i] + std::size_t{4});
  }
}

// This lookup and the three below give null past the end of their list. The pointers lead into the
// image's own vectors and last until it is unloaded or reloaded.
const XQSetCameraVolume* XQSetImage::CameraVolume(std::uint32_t i) const {
  return i < m_cameraVolumes.size() ? &m_cameraVolumes[i] : nullptr;
}

const XQSetSector* XQSetImage::Sector(std::uint32_t i) const {
  return i < m_sectors.size() ? &m_sectors[i] : nullptr;
}

const XQSetCamera* XQSetImage::Camera(std::uint32_t i) const {
  return i < m_cameras.size() ? &m_cameras[i] : nullptr;
}

const XQSetLight* XQSetImage::Light(std::uint32_t i) const {
  return i < m_lights.size() ? &m_lights[i] : nullptr;
}

XQPolyline XQSetImage::Path(std::uint32_t i) const {
  if (i >= m_paths.size()) return XQPolyline{};
  // A const call that still writes: the first use of a path fills its cached segments. First calls
  // for the same path from several threads would need ordering by the caller.
  PathHead& head = m_paths[i];
  if (!head.decoded) {
    // The check bounded the record's 16 + 28 x count bytes by the image.
    const QyByteReader r(m_bytes);
    auto f32 = [&](std::size_t at) { return r.ReadF32LE(at).value_or(0.0f); };
    head.segments.resize(head.count);
    for (std::size_t k = 0; k < head.count; ++k) {
      // Segments of 28 bytes follow the 16-byte head, so segment 2 starts at 16 + 56 = 72. Each
      // holds two vectors and a float.
      const std::size_t segment = head.at + 16 + kSegmentSize * k;
      head.segments[k] = XQPolylineSegment{XQVector3(f32(segment), f32(segment + 4), f32(segment + 8)),
                                           XQVector3(f32(segment + 12), f32(segment + 16), f32(segment + 20)),
                                           f32(segment + 24)};
    }
    // Set only once the segments are complete; later calls skip straight to the binding below.
    head.decoded = true;
  }
  return BindPolyline(head.totalLength, head.segments);
}

std::uint32_t XQSetImage::U32(std::size_t offset) const {
  return QyByteReader(m_bytes).ReadU32LE(offset).value_or(0);
}

std::uint32_t XQSetImage::Count(XQSetList list) const {
  return static_cast<std::uint32_t>(m_offsets[ListIndex(list)].size());
}

// An index past the end gives 0, which is also a position in the image. Callers that must tell the
// two apart compare with `Count` first, as `SetFlags` does.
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

// Reads the raw bytes, not the decoded volume. 196 is where a volume record keeps its flags, so
// the call has meaning for the two volume lists.
std::uint32_t XQSetImage::Flags(XQSetList list, std::uint32_t i) const {
  return U32(static_cast<std::size_t>(RecordOffset(list, i)) + 196);
}

// Camera volume flags exist twice, in the bytes that `Flags` reads and in the decoded record that
// `CameraVolume` returns. Both are written so they agree; an index past the end changes nothing.
void XQSetImage::SetFlags(XQSetList list, std::uint32_t i, std::uint32_t flags) {
  if (i >= Count(list)) return;
  const std::size_t at = static_cast<std::size_t>(RecordOffset(list, i)) + 196;
  if (QyByteReader(m_bytes).Has(at, 4)) StoreU32(m_bytes.data() + at, flags);
  if (list == XQSetList::CameraVolumes && i < m_cameraVolumes.size()) m_cameraVolumes[i].flags = flags;
}

float XQSetImage::TagValue(std::uint32_t i, std::uint32_t k) const {
  const std::size_t at = static_cast<std::size_t>(RecordOffset(XQSetList::LocationTags, i)) + 4 * k;
  // A tag starts with six floats in 24 bytes and its name follows, so k stops at 5, which reads at
  // byte 20.
  return k < 6 ? QyByteReader(m_bytes).ReadF32LE(at).value_or(0.0f) : 0.0f;
}

XQFrustum XQSetImage::VolumePlanes(std::uint32_t i) const {
  XQFrustum frustum;
  const QyByteReader r(m_bytes);
  const std::size_t at = RecordOffset(XQSetList::LogicVolumes, i);
  // Past the end the frustum is returned as constructed. Otherwise it is built from the bytes anew
  // on each call, because logic volumes have no decoded list.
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

std::span<const XQCameraAnimationKey> XQSetImage::CameraAnimationKeys(
    const XQCameraAnimationData* animData) const {
  // Takes the pointer that `CameraAnimation` gave out and finds the keys by its position. An
  // unknown pointer yields an empty span.
  const std::int32_t i = CameraAnimationIndex(animData);
  if (i < 0 || static_cast<std::size_t>(i) >= m_cameraAnimationKeys.size()) return {};
  return m_cameraAnimationKeys[static_cast<std::size_t>(i)];
}

std::int32_t XQSetImage::CameraAnimationIndex(const XQCameraAnimationData* animData) const {
  for (std::size_t i = 0; i < m_cameraAnimations.size(); ++i) {
    // Compares addresses, not contents, so a copy of a head is not found and gives -1, as null
    // does.
    if (&m_cameraAnimations[i] == animData) return static_cast<std::int32_t>(i);
  }
  return -1;
}
