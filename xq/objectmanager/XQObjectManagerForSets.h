#pragma once
// The object manager of the sets level: the current set's data.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "xq/camera/XQCameraTransitionData.h"
#include "xq/objectmanager/XQObjectManager.h"
#include "xq/objectmanager/XQSector.h"
#include "xq/objectmanager/XQSetImage.h"

/// The object manager that holds the current set: the set's data image
/// (checked whole before use, see `XQSetImage`), one sector object per
/// sector with its model and collision model from the loader, the current
/// camera volume (followed from a position, or forced by the override) whose
/// sectors are drawn, and the set's camera transition table: read from the
/// set's camera-track file, it gives the blend from one camera of the set to
/// another, and packs a transition into a code that survives a saved game.
class XQObjectManagerForSets : public XQObjectManager {
 public:
  XQObjectManagerForSets() = default;
  ~XQObjectManagerForSets() override;

  /// Loads the set data file at `path` (`setName` names the set in messages)
  /// and the camera-track file beside it (the same path with ".tra"; a
  /// missing one leaves the set without transitions), builds the sectors
  /// with their models, takes the first camera volume as current and asks
  /// the camera manager for normal mode at once; the light manager gets the
  /// set's data. Every refusal is one fatal
  /// error "LoadSet("%s","%s"): ..." and leaves no set loaded:
  /// "file "%s" not found", "failed to open "%s".", "failed to read from
  /// "%s".", ""%s" is invalid version." (not 4), ""%s" is malformed
  /// (%s)." (the set image's checks, or the camera-track file's),
  /// "failed to open trafile "%s".", "failed to read from trafile "%s".",
  /// "invalid trafile "%s"." (magic) and "trafile "%s" is invalid
  /// version."; a set without sectors is fatal "The level contains no
  /// sectors.". It does not unload the set it held: `DeleteSet` first.
  virtual void LoadSet(const char* setName, const char* path);
  /// Forgets the set: the sectors with their models, both images, the
  /// transition table and the current camera volume; the light manager gets
  /// no set data. The override is the logic's to clear.
  virtual void DeleteSet();

  /// The bytes of a set's data as read, not yet checked or used (a set whose
  /// bytes come from elsewhere than `LoadSet`).
  void SetSetData(std::vector<std::uint8_t> bytes) {
    m_readSetData = std::move(bytes);
    m_hasReadSetData = true;
  }
  /// Checks the bytes last given to `SetSetData` and makes them the set's
  /// data: null. When they are malformed, the reason; the manager then holds
  /// no set data. Without bytes given since: null when `LoadSet` loaded the
  /// set, else the reason.
  const char* AcceptSetData();
  /// Forgets the set (`DeleteSet`) and the override.
  virtual void UnloadSet();

  /// The objects' update, then the current camera volume: the override when
  /// one is set, else the volume of the position; none found keeps the
  /// current one.
  void Update(float dt, const XQVector3& position) override;
  /// The sectors the current camera volume lists, then the objects.
  void Render(XQRenderer* renderer, int minPriority, int maxPriority) override;

  /// A set is loaded and has a current camera volume.
  bool IsSetReady() const { return m_setImage.IsLoaded() && m_currentCameraVolume >= 0; }
  /// The current camera volume (index in the set's list), -1 for none.
  std::int32_t GetCurrentCameraVolume() const { return m_currentCameraVolume; }
  /// The camera of the current camera volume, -1 for none.
  std::int32_t GetCurrentCameraIndex() const;
  /// The sectors of the loaded set, in list order.
  std::size_t GetNumSectors() const { return m_numSectors; }
  XQSector* GetSector(std::size_t i) { return i < m_numSectors ? &m_sectors[i] : nullptr; }

  /// The set's data; empty when no set is loaded.
  XQSetImage& GetSetImage() { return m_setImage; }
  const XQSetImage& GetSetImage() const { return m_setImage; }
  bool HasSetData() const { return m_setImage.IsLoaded(); }
  /// Whether a set is loaded with its collision data: the characters move
  /// over it only then.
  virtual bool IsSetCollisionLoaded() const { return m_setImage.IsLoaded(); }

  /// The camera volume (index in the set's list) whose sectors are drawn
  /// whatever the camera; -1 when none.
  void SetSectorOverride(std::int32_t cameraVolume) { m_sectorOverride = cameraVolume; }
  void ClearSectorOverride() { m_sectorOverride = -1; }
  std::int32_t GetSectorOverride() const { return m_sectorOverride; }

  /// Takes the transition table from the bytes of a camera-track file: the
  /// magic "jovcamtr", a version word that must be 0, four bytes not read,
  /// the camera count (below 32678) at offset 16, then count x count entries
  /// (entry [from x count + to]), each the distance in bytes from the entry to
  /// its transition record (a float), or 0 for none. A file that is short, has
  /// another magic or version, too many cameras, or an entry whose record
  /// lies outside the file is refused: false, and the set has no table.
  bool LoadCameraTrack(std::span<const std::uint8_t> bytes);
  /// Forgets the transition table.
  void UnloadCameraTrack() { m_traDataFile.reset(); }
  bool HasCameraTrack() const { return m_traDataFile != nullptr; }

  /// The transition from one camera to another; null without a table, for a
  /// negative index or when the pair has no transition. An index at or beyond
  /// the camera count fails an assertion and gives null.
  const XQCameraTransitionData* GetCameraTransition(std::int32_t fromCam, std::int32_t toCam) const;

  /// The code of a transition of the table: 0 for null, else the first camera
  /// pair (by from-camera, then to-camera) whose entry gives it, as
  /// (from << 16) | to. A transition that is not in the table asserts "false"
  /// and gives 0.
  std::int32_t GetCameraTransitionIndex(const XQCameraTransitionData* transition) const;

  /// The transition of a code: null for 0; otherwise asserts
  /// "fromCam >= 0 && fromCam < m_traDataFile->numCameras" for the high 16
  /// bits and "toCam >= 0 && toCam < m_traDataFile->numCameras" for the low
  /// 16 bits, and gives the pair's transition (null when it has none).
  const XQCameraTransitionData* GetCameraTransitionFromIndex(std::int32_t index) const;

 private:
  struct CameraTrack {
    std::int32_t numCameras = 0;
    /// The distinct transition records, in the order of their first entry.
    std::vector<XQCameraTransitionData> records;
    /// Per entry the index of its record, -1 for none.
    std::vector<std::int32_t> entries;
  };

  // Reads a whole file through the platform; a fatal error names the
  // failure in `LoadSet`'s form. False when it failed (or does not exist,
  // with `mustExist` false: then `exists` is false).
  bool ReadWhole(const char* setName, const char* path, const char* filePath, bool isTrack,
                 std::vector<std::uint8_t>& out, bool& exists);
  // Reports a malformed file and forgets the set.
  void RefuseSet(const char* setName, const char* path, const char* filePath, const char* why);

  std::unique_ptr<CameraTrack> m_traDataFile;
  std::vector<std::uint8_t> m_readSetData;
  bool m_hasReadSetData = false;
  std::unique_ptr<XQSector[]> m_sectors;
  std::size_t m_numSectors = 0;
  std::int32_t m_currentCameraVolume = -1;
  XQSetImage m_setImage;
  std::int32_t m_sectorOverride = -1;
};
