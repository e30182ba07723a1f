/*
 * Loads a set from its file and an optional camera-track file, then picks and draws the sectors
 * for the camera volume in which the position lies. LoadSet checks both files before it replaces
 * the set image, builds a sector per record and hands the image to the light manager;
 * AcceptSetData takes an image from bytes read beforehand. Update chooses the current volume,
 * which Render and GetCurrentCameraIndex then use. Camera transitions come from a square table and
 * can be turned into a number and back.
 */
#include "xq/objectmanager/XQObjectManagerForSets.h"

#include <cstring>
#include <map>
#include <string>

#include "engine/common/QyByteReader.h"
#include "xq/application/XQApplicationForChaptersForSets.h"
#include "xq/camera/XQCameraManagerForSets.h"
#include "xq/objectmanager/XQLoaderQy.h"
#include "xq/objectmanager/XQModel.h"
#include "xq/objectmanager/XQSet.h"
#include "xq/platform/XQPlatform.h"
#include "xq/storage/XQFile.h"
#include "xq/util/XQFatalError.h"

namespace {
// Bytes ahead of the transition table, including an 8-byte tag, the version at 8 and the camera
// count at 16.
constexpr std::size_t kTableOffset = 20;
// Camera indices stay below this limit, so an index shifted left by 16 still fits a signed 32-bit
// number: 32677 gives 2141519872.
constexpr std::uint32_t kMaxCameras = 32678;
constexpr std::uint32_t kSetVersion = 4;

// The path with its extension (after the last '.' of the file part)
// replaced by `extension`; drive and folders are kept.
std::string WithExtension(const std::string& path, const char* extension) {
  const std::size_t slash = path.find_last_of("\\/:");
  const std::size_t dot = path.find_last_of('.');
  // A dot in a folder name is not an extension: "a.b/set" becomes "a.b/set.tra", while "a/set.x"
  // becomes "a/set.tra".
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (hasExtension ? path.substr(0, dot) : path) + extension;
}

// Why a camera-track image is refused, in the words of `LoadSet`'s malformed
// message: what `LoadCameraTrack` checks past the magic and version.
const char* TrackRefusal(std::span<const std::uint8_t> bytes) {
  const QyByteReader reader(bytes);
  const std::uint32_t numCameras = reader.ReadU32LE(16).value_or(0);
  if (numCameras >= kMaxCameras) return "too many cameras in the camera-track file";
  if (std::uint64_t{numCameras} * numCameras * 4 > bytes.size() - kTableOffset)
    return "the camera-track table lies outside the file";
  return "a camera transition lies outside the camera-track file";
}
}  // namespace

XQObjectManagerForSets::~XQObjectManagerForSets() {
  // Done here while the light manager still exists, because the base destructor deletes it and
  // DeleteSet must first take the set data from it.
  XQObjectManagerForSets::DeleteSet();
}

// Returns true with the whole file in `out`. On false, `exists` lets the caller tell a track file
// that is absent, which is allowed and not reported, from one that could not be opened or read.
bool XQObjectManagerForSets::ReadWhole(const char* setName, const char* path, const char* filePath,
                                       bool isTrack, std::vector<std::uint8_t>& out, bool& exists) {
  XQPlatform* platform = XQPlatform::GetPlatform();
  XQ_ASSERT(platform);
  if (!platform) return false;
  const std::unique_ptr<XQFile> file(platform->CreateFile());
  if (!file) return false;
  file->SetPathAndName(filePath);
  exists = file->Exists();
  if (!exists) {
    if (!isTrack)
      XQFatalError(__FILE__, __LINE__, "LoadSet(\"%s\",\"%s\"): file \"%s\" not found", setName, path,
                   filePath);
    return false;
  }
  if (!file->Open(1)) {
    if (isTrack) {
      XQFatalError(__FILE__, __LINE__, "LoadSet(\"%s\",\"%s\"): failed to open trafile \"%s\".", setName,
                   path, filePath);
    } else {
      XQFatalError(__FILE__, __LINE__, "LoadSet(\"%s\",\"%s\"): failed to open \"%s\".", setName, path,
                   filePath);
    }
    return false;
  }
  out.assign(file->GetSize(), 0);
  const std::uint32_t size = static_cast<std::uint32_t>(out.size());
  const bool read = size == 0 || file->Read(out.data(), size) == size;
  file->Close();
  if (!read) {
    out.clear();
    if (isTrack) {
      XQFatalError(__FILE__, __LINE__, "LoadSet(\"%s\",\"%s\"): failed to read from trafile \"%s\".", setName,
                   path, filePath);
    } else {
      XQFatalError(__FILE__, __LINE__, "LoadSet(\"%s\",\"%s\"): failed to read from \"%s\".", setName, path,
                   filePath);
    }
    return false;
  }
  return true;
}

void XQObjectManagerForSets::RefuseSet(const char* setName, const char* path, const char* filePath,
                                       const char* why) {
  XQFatalError(__FILE__, __LINE__, "LoadSet(\"%s\",\"%s\"): \"%s\" is malformed (%s).", setName, path,
               filePath, why);
  // A refused file also unloads the set that was in use before.
  DeleteSet();
}

void XQObjectManagerForSets::LoadSet(const char* setName, const char* path) {
  if (!setName) setName = "";
  if (!path) path = "";
  std::vector<std::uint8_t> bytes;
  bool exists = false;
  if (!ReadWhole(setName, path, path, false, bytes, exists)) return;
  // A file too short for the version reads as 0 and is refused too; the earlier set stays loaded
  // on this return.
  if (QyByteReader(bytes).ReadU32LE(0).value_or(0) != kSetVersion) {
    XQFatalError(__FILE__, __LINE__, "LoadSet(\"%s\",\"%s\"): \"%s\" is invalid version.", setName, path,
                 path);
    return;
  }
  // Every record is checked before anything is bound or built on it: the
  // image is taken aside, and becomes the set's only once the camera-track
  // file passed too.
  XQSetImage image;
  const char* why = image.Load(std::move(bytes));
  if (!why) why = XQSetImage::CheckReferences(image.Bytes());
  if (why) {
    RefuseSet(setName, path, path, why);
    return;
  }

  const std::string trackPath = WithExtension(path, ".tra");
  std::vector<std::uint8_t> track;
  bool trackExists = false;
  // A track file that exists but cannot be read ends the load with the earlier set untouched; an
  // absent one goes on.
  if (!ReadWhole(setName, path, trackPath.c_str(), true, track, trackExists) && trackExists) return;
  if (trackExists) {
    if (track.size() >= 8 && std::memcmp(track.data(), "jovcamtr", 8) != 0) {
      XQFatalError(__FILE__, __LINE__, "LoadSet(\"%s\",\"%s\"): invalid trafile \"%s\".", setName, path,
                   trackPath.c_str());
      DeleteSet();
      return;
    }
    if (track.size() >= 12 && QyByteReader(track).ReadU32LE(8).value_or(0) != 0) {
      XQFatalError(__FILE__, __LINE__, "LoadSet(\"%s\",\"%s\"): trafile \"%s\" is invalid version.", setName,
                   path, trackPath.c_str());
      DeleteSet();
      return;
    }
    if (track.size() < kTableOffset) {
      RefuseSet(setName, path, trackPath.c_str(), "the camera-track file is short");
      return;
    }
    // This replaces the current track although the set image has not been replaced yet, so a
    // refusal from here on has to delete the set, or the old set would be left without its own
    // track.
    if (!LoadCameraTrack(track)) {
      RefuseSet(setName, path, trackPath.c_str(), TrackRefusal(track));
      return;
    }
    // Every change of camera looks its transition up by the set's camera
    // indices: the table must have a row and a column for each.
    if (static_cast<std::uint32_t>(m_traDataFile->numCameras) < image.Count(XQSetList::Cameras)) {
      RefuseSet(setName, path, trackPath.c_str(), "the camera-track file has fewer cameras than the set");
      return;
    }
  } else {
    // A track left from the earlier set would answer with transitions of the wrong cameras.
    UnloadCameraTrack();
  }

  // No refusal follows, so the image is installed now. Bytes waiting in m_readSetData are dropped,
  // or a later AcceptSetData would replace this set with them.
  m_setImage = std::move(image);
  m_hasReadSetData = false;
  m_readSetData.clear();
  m_numSectors = m_setImage.Count(XQSetList::Sectors);
  m_sectors = std::make_unique<XQSector[]>(m_numSectors);
  XQSet::AssignSectors(m_setImage);
  for (std::size_t i = 0; i < m_numSectors; ++i) m_sectors[i].SetSectorRecord(static_cast<std::int32_t>(i));

  if (m_numSectors == 0) XQFatalError(__FILE__, __LINE__, "The level contains no sectors.");
  XQLoaderQy* loader = XQPlatform::GetPlatform()->GetLoader();
  for (std::size_t i = 0; loader && i < m_numSectors; ++i) {
    const XQSetSector* record = m_setImage.Sector(static_cast<std::uint32_t>(i));
    const std::string name(record->name);
    const std::string modelFile(record->modelFile);
    const std::string collisionFile(record->collisionFile);
    XQModel* newModel = loader->LoadModel(modelFile.c_str(), name.c_str(), nullptr, nullptr);
    XQ_ASSERT(newModel);
    m_sectors[i].SetModel(newModel);
    XQCollisionModel* newCollisionModel = loader->LoadCollisionModel(collisionFile.c_str(), name.c_str());
    XQ_ASSERT(newCollisionModel);
    m_sectors[i].SetCollisionModel(newCollisionModel);
  }

  // The light manager gets the address of the member, so it has to be told when the image goes;
  // DeleteSet passes null for that.
  if (XQLightManagerForSets* lights = GetLightManager()) lights->SetSetData(&m_setImage);
  m_currentCameraVolume = 0;
  if (XQCameraManagerForSets* cameras = XQApplicationForChaptersForSets::FindCameraManager()) {
    cameras->SetNormalMode(0.0f);
  }
}

void XQObjectManagerForSets::DeleteSet() {
  m_sectors.reset();
  m_numSectors = 0;
  m_setImage.Unload();
  UnloadCameraTrack();
  m_currentCameraVolume = -1;
  if (XQLightManagerForSets* lights = GetLightManager()) lights->SetSetData(nullptr);
}

void XQObjectManagerForSets::Update(float dt, const XQVector3& position) {
  XQObjectManager::Update(dt, position);
  if (!m_setImage.IsLoaded()) return;
  // An override without a matching volume is ignored and the search by position runs instead.
  if (m_sectorOverride >= 0 && m_setImage.CameraVolume(static_cast<std::uint32_t>(m_sectorOverride))) {
    m_currentCameraVolume = m_sectorOverride;
    return;
  }
  // When the search finds no volume the last one stays current, so its sectors go on being drawn.
  if (XQSet::FindCameraVolume(m_setImage, position)) m_currentCameraVolume = m_setImage.m_lastCameraVolume;
}

void XQObjectManagerForSets::Render(XQRenderer* renderer, int minPriority, int maxPriority) {
  if (m_currentCameraVolume >= 0) {
    if (const XQSetCameraVolume* volume =
            m_setImage.CameraVolume(static_cast<std::uint32_t>(m_currentCameraVolume))) {
      XQSet::RenderSectors(*volume, m_sectors.get(), m_numSectors, renderer);
    }
  }
  RenderPriorityRange(renderer, minPriority, maxPriority);
}

std::int32_t XQObjectManagerForSets::GetCurrentCameraIndex() const {
  if (m_currentCameraVolume < 0) return -1;
  const XQSetCameraVolume* volume =
      m_setImage.CameraVolume(static_cast<std::uint32_t>(m_currentCameraVolume));
  return volume ? static_cast<std::int32_t>(volume->camera) : -1;
}

bool XQObjectManagerForSets::LoadCameraTrack(std::span<const std::uint8_t> bytes) {
  m_traDataFile.reset();
  const QyByteReader reader(bytes);
  if (bytes.size() < kTableOffset || std::memcmp(bytes.data(), "jovcamtr", 8) != 0) return false;
  const std::optional<std::uint32_t> version = reader.ReadU32LE(8);
  const std::optional<std::uint32_t> numCameras = reader.ReadU32LE(16);
  if (!version || *version != 0 || !numCameras || *numCameras >= kMaxCameras) return false;
  const std::uint64_t numEntries = std::uint64_t{*numCameras} * *numCameras;
  // 3 cameras give 9 entries and 36 bytes, so the file needs at least 56 bytes. The subtraction
  // cannot wrap because the length was tested above.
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
    // The distance counts from the entry itself: entry 2 lies at 28, and a distance of 40 leads to
    // a record at 68.
    const std::uint64_t target = entryOffset + distance;
    // The first test keeps the subtraction from wrapping; the second wants 4 bytes for the float.
    if (target > bytes.size() || bytes.size() - target < 4) return false;
    auto [it, added] = recordAt.try_emplace(target, static_cast<std::int32_t>(track->records.size()));
    if (added) track->records.push_back(XQCameraTransitionData{*reader.ReadF32LE(target)});
    track->entries[i] = it->second;
  }
  // Stored once the last entry has passed. Pointers given out by GetCameraTransition lead into
  // this track and end with it.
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
  // Rows are the camera left, columns the camera entered: with 3 cameras, from 1 to 2 is entry 5.
  const std::int32_t record = self->entries[static_cast<std::size_t>(fromCam) * self->numCameras + toCam];
  return record < 0 ? nullptr : &self->records[static_cast<std::size_t>(record)];
}

// Searches the table by address, so the pointer must come from the current track. When several
// pairs share a record, the first in row order is returned. From 1 to 2 gives 65538, and null
// gives 0.
std::int32_t XQObjectManagerForSets::GetCameraTransitionIndex(
    const XQCameraTransitionData* transition) const {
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

const XQCameraTransitionData* XQObjectManagerForSets::GetCameraTransitionFromIndex(std::int32_t code) const {
  // 0 stands for no transition. 65538 splits into 1 from the high half and 2 from the low half.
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
  if (!m_hasReadSetData) return m_setImage.IsLoaded() ? nullptr : "no set data was read";
  // Resets the volume to -1, and it stays there if Load refuses or the new set has no camera
  // volumes.
  DeleteSet();
  const char* why = m_setImage.Load(std::move(m_readSetData));
  m_readSetData.clear();
  m_hasReadSetData = false;
  if (!why && m_setImage.Count(XQSetList::CameraVolumes) != 0) m_currentCameraVolume = 0;
  return why;
}

void XQObjectManagerForSets::UnloadSet() {
  // DeleteSet leaves the sector override in place, so it outlasts a refused load or a newly
  // accepted image; unloading drops it.
  DeleteSet();
  ClearSectorOverride();
}
