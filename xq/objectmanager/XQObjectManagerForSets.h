#pragma once
// The object manager of the sets level: the current set's data.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "xq/camera/XQCameraTransitionData.h"
#include "xq/objectmanager/XQObjectManager.h"
#include "xq/objectmanager/XQSetImage.h"

/// The object manager that holds the current set: the set's data image
/// (checked whole before use, see `XQSetImage`), the camera volume whose
/// sectors are forced visible, and the set's camera transition table: read
/// from the set's camera-track file, it gives the blend from one camera of
/// the set to another, and packs a transition into a code that survives a
/// saved game.
class XQObjectManagerForSets : public XQObjectManager {
 public:
  XQObjectManagerForSets() = default;

  /// Loads the set whose data lies at `fullURL` (a variant's data may fall
  /// back on the base set's at `baseURL`): the bytes read are handed to
  /// `SetSetData`. Reading the set files belongs to the object manager's
  /// loading of sets; here the bytes come from whoever derives.
  virtual void LoadSet(const char* fullURL, const char* baseURL) {
    static_cast<void>(fullURL);
    static_cast<void>(baseURL);
  }
  /// The bytes of a set's data as read, not yet checked or used.
  void SetSetData(std::vector<std::uint8_t> bytes) { m_readSetData = std::move(bytes); }
  /// Checks the bytes last read and makes them the set's data: null. When
  /// they are malformed, the reason; the manager then holds no set data.
  const char* AcceptSetData();
  /// Forgets the set: its image, its camera-track table and the override.
  virtual void UnloadSet();

  /// The set's data; empty when no set is loaded.
  XQSetImage& GetSetImage() { return m_setImage; }
  const XQSetImage& GetSetImage() const { return m_setImage; }
  bool HasSetData() const { return m_setImage.IsLoaded(); }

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
  std::int32_t GetCameraTransitionCode(const XQCameraTransitionData* transition) const;

  /// The transition of a code: null for 0; otherwise asserts
  /// "fromCam >= 0 && fromCam < m_traDataFile->numCameras" for the high 16
  /// bits and "toCam >= 0 && toCam < m_traDataFile->numCameras" for the low
  /// 16 bits, and gives the pair's transition (null when it has none).
  const XQCameraTransitionData* GetCameraTransitionByCode(std::int32_t code) const;

 private:
  struct CameraTrack {
    std::int32_t numCameras = 0;
    /// The distinct transition records, in the order of their first entry.
    std::vector<XQCameraTransitionData> records;
    /// Per entry the index of its record, -1 for none.
    std::vector<std::int32_t> entries;
  };

  std::unique_ptr<CameraTrack> m_traDataFile;
  std::vector<std::uint8_t> m_readSetData;
  XQSetImage m_setImage;
  std::int32_t m_sectorOverride = -1;
};
