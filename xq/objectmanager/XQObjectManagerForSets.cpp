#include "xq/objectmanager/XQObjectManagerForSets.h"

#include <cstring>
#include <map>

#include "engine/common/QyByteReader.h"
#include "xq/util/XQFatalError.h"

namespace {
constexpr std::size_t kTableOffset = 20;
constexpr std::uint32_t kMaxCameras = 32678;
}  // namespace

bool XQObjectManagerForSets::LoadCameraTrack(std::span<const std::uint8_t> bytes) {
  m_traDataFile.reset();
  const QyByteReader reader(bytes);
  if (bytes.size() < kTableOffset || std::memcmp(bytes.data(), "jovcamtr", 8) != 0) return false;
  const std::optional<std::uint32_t> version = reader.ReadU32LE(8);
  const std::optional<std::uint32_t> numCameras = reader.ReadU32LE(16);
  if (!version || *version != 0 || !numCameras || *numCameras >= kMaxCameras) return false;
  const std::uint64_t numEntries = std::uint64_t{*numCameras} * *numCameras;
  if (numEntries * 4 > bytes.size() - kTableOffset) return false;

  auto track = std::make_unique<CameraTrack>();
  track->numCameras = static_cast<std::int32_t>(*numCameras);
  track->entries.assign(numEntries, -1);
  // Entries that lead to the same record share it, as they share its address
  // in the file.
  std::map<std::uint64_t, std::int32_t> recordAt;
  for (std::uint64_t i = 0; i < numEntries; ++i) {
    const std::uint64_t entryOffset = kTableOffset + 4 * i;
    const std::uint32_t distance = *reader.ReadU32LE(entryOffset);
    if (distance == 0) continue;
    const std::uint64_t target = entryOffset + distance;
    if (target > bytes.size() || bytes.size() - target < 4) return false;
    auto [it, added] = recordAt.try_emplace(target, static_cast<std::int32_t>(track->records.size()));
    if (added) track->records.push_back(XQCameraTransitionData{*reader.ReadF32LE(target)});
    track->entries[i] = it->second;
  }
  m_traDataFile = std::move(track);
  return true;
}

const XQCameraTransitionData* XQObjectManagerForSets::GetCameraTransition(std::int32_t fromCam,
                                                                          std::int32_t toCam) const {
  if (!m_traDataFile || fromCam < 0 || toCam < 0) return nullptr;
  const CameraTrack* self = m_traDataFile.get();
  // clang-format off
  XQ_ASSERT(fromCam < self->numCameras);
  XQ_ASSERT(toCam < self->numCameras);
  // clang-format on
  if (fromCam >= self->numCameras || toCam >= self->numCameras) return nullptr;
  const std::int32_t record = self->entries[static_cast<std::size_t>(fromCam) * self->numCameras + toCam];
  return record < 0 ? nullptr : &self->records[static_cast<std::size_t>(record)];
}

std::int32_t XQObjectManagerForSets::GetCameraTransitionCode(const XQCameraTransitionData* transition) const {
  if (!transition) return 0;
  if (m_traDataFile) {
    const std::int32_t numCameras = m_traDataFile->numCameras;
    // clang-format off
    XQ_ASSERT(m_traDataFile->numCameras < 32678);
    // clang-format on
    for (std::int32_t fromCam = 0; fromCam < numCameras; ++fromCam) {
      for (std::int32_t toCam = 0; toCam < numCameras; ++toCam) {
        if (GetCameraTransition(fromCam, toCam) == transition) return (fromCam << 16) | toCam;
      }
    }
  }
  XQ_ASSERT(false);
  return 0;
}

const XQCameraTransitionData* XQObjectManagerForSets::GetCameraTransitionByCode(std::int32_t code) const {
  if (code == 0) return nullptr;
  const std::int32_t fromCam = code >> 16;
  const std::int32_t toCam = code & 0xFFFF;
  if (!m_traDataFile) {
    XQ_ASSERT(m_traDataFile);
    return nullptr;
  }
  // clang-format off
  XQ_ASSERT(fromCam >= 0 && fromCam < m_traDataFile->numCameras);
  XQ_ASSERT(toCam >= 0 && toCam < m_traDataFile->numCameras);
  // clang-format on
  if (fromCam < 0 || toCam < 0) return nullptr;
  return GetCameraTransition(fromCam, toCam);
}

const char* XQObjectManagerForSets::AcceptSetData() {
  m_setImage.Unload();
  const char* why = m_setImage.Load(std::move(m_readSetData));
  m_readSetData.clear();
  return why;
}

void XQObjectManagerForSets::UnloadSet() {
  m_setImage.Unload();
  UnloadCameraTrack();
  ClearSectorOverride();
}
