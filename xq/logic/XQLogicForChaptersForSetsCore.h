#pragma once
// The logic core of the sets level.

#include <cstdint>
#include <string>

#include "xq/logic/XQLogicForChaptersCore.h"
#include "xq/objectmanager/XQSetImage.h"

struct XQCameraAnimationData;
class XQObject;
class XQObjectManagerForSets;

/// A location tag of the current set: where an object is placed.
struct XQSetLocationTag {
  float position[3] = {};
  float pan = 0.0f;
  float tilt = 0.0f;
  float roll = 0.0f;
};

/// The logic core that plays chapters in sets: it changes sets through the
/// object manager of the sets-level module, answers name lookups in the
/// loaded set's data (location tags, logic and camera volumes, paths, camera
/// animations), keeps the volumes' active flags across saved games and
/// forces the visibility of a camera volume's sectors.
///
/// Set names come from scripts and saved games and become paths: a name that
/// is not plain, empty or too long is refused before anything is built from
/// it. The set's data is checked whole once it is loaded (`XQSetImage`); a
/// malformed set is fatal, naming the set.
class XQLogicForChaptersForSetsCore : public XQLogicForChaptersCore {
 public:
  /// Saved volume flags of each kind.
  static constexpr std::uint32_t MAX_LOGIC_VOLUMES_SAVED = XQSetImage::kMaxVolumes;
  static constexpr std::uint32_t MAX_CAMERA_VOLUMES_SAVED = XQSetImage::kMaxVolumes;

  using XQLogicForChaptersCore::XQLogicForChaptersCore;

  /// Leaves the set and forgets it, then the chapter core's reset.
  void Reset() override;
  /// The chapter core's readiness, and a set is loaded.
  bool IsReady() const override;

  /// Loads the set unless it is the current one. The name must be given, not
  /// empty, shorter than 256 characters and plain (else fatal, nothing
  /// changed). Then: models pending, the names kept (the base name is the
  /// name cut at the first "__"), the next frame clamped, the loader's model
  /// and texture paths from the Construct operations, and the object
  /// manager's `LoadSet` (full URL, base URL). A set whose data is malformed
  /// is fatal "ChangeSet: set '%s' has malformed set data (%s)" and unloaded.
  void ChangeSet(const char* setName);
  /// Forgets the current set: both names, the sector override, the object
  /// manager's set.
  void ClearSetState();

  /// The loaded set's data. Asserts "ptrSet" when there is none.
  const XQSetImage* GetCurrentSet() const;

  /// The location tag of this name (a trailing "*" turns its pan by pi);
  /// false when there is none. Asserts "n < XQ_STRLEN_LARGE - 1".
  bool FindLocationTag(const char* name, XQSetLocationTag& out) const;
  /// The index of the location tag whose name hashes to `hash`; -1 if none.
  std::int32_t FindLocationTagByHash(std::uint32_t hash) const;
  /// Indexes of the first volume whose name hash equals the name's; -1 if
  /// none. Assert "name" and "strlen( name ) > 0".
  std::int32_t FindLogicVolume(const char* name) const;
  std::int32_t FindCameraVolume(const char* name) const;
  /// Index of the path of exactly this name; -1 if none.
  std::int32_t FindPath(const char* name) const;
  /// The camera animation of exactly this name: decoding camera animations
  /// belongs to the camera manager's set data, so none is known yet (null).
  virtual const XQCameraAnimationData* FindCameraAnimationByName(const char* name);
  /// The name of a camera animation of the set; null when it is not one.
  /// Asserts "animData".
  virtual const char* GetCameraAnimationName(const XQCameraAnimationData* animData);

  /// Null clears the override name only; otherwise the camera volume of that
  /// name (shorter than 256 characters) becomes the object manager's sector
  /// override, or fatal "SetForcedVisibilityListByVolumeName() failed to
  /// find camera volume '%s'".
  void SetForcedVisibilityListByVolumeName(const char* volumeName);
  /// The forced volume's name, or null.
  const char* GetForcedVisibilityVolumeName() const;

  /// The restored flags into the loaded set: flags = (flags & 0xFFFE) | saved.
  void ApplyLogicVolumeFlags();
  void ApplyCameraVolumeFlags();

  /// The chapter core's save, then "header": "set_name", "camera_override"
  /// and the volumes' active flags (only for a set with volumes).
  void SaveSet();
  /// The chapter core's restore, then the set name as the next forced
  /// parameter (checked as `ChangeSet` checks it), the override and the
  /// flags; a missing key or more than 256 flags is asserted, copying
  /// nothing of it.
  void RestoreSet();
  void SaveSectionName() override { SaveSet(); }
  void RestoreSectionName() override { RestoreSet(); }

  /// The id of the first game process whose positioned logic object has this
  /// graphic object; -1 when none.
  virtual std::int32_t FindLogicObjectIdOfGraphicObject(const XQObject* graphicObject);

  /// Paths the derived core makes for a set or an object; here each is fatal
  /// "XQLogicForChaptersForSetsCore::<name>() currently cannot be called -
  /// derived class must implement this" and gives an empty path.
  virtual std::string ConstructPathToModelData(const char* setName);
  virtual std::string ConstructPathToModelTextureData(const char* setName);
  virtual std::string ConstructURLSetData(const char* setName);
  virtual std::string ConstructPathToObjectTextureData(const char* objectName, std::int32_t fromSection);
  virtual std::string ConstructURLObjectData(const char* objectName, std::int32_t fromSection);
  virtual std::string ConstructURLCollisionObjectData(const char* objectName, std::int32_t fromSection);

  const std::string& GetSetName() const { return m_setName; }
  const std::string& GetBaseSetName() const { return m_baseSetName; }
  bool AreModelsPending() const { return m_modelsPending != 0; }
  std::uint8_t GetSavedLogicVolumeFlag(std::uint32_t i) const { return m_logicVolumesIsActive[i]; }
  std::uint8_t GetSavedCameraVolumeFlag(std::uint32_t i) const { return m_cameraVolumesIsActive[i]; }

  /// Set by the game from its command line; not read here.
  std::int32_t m_alwaysForceDefaultModel = 0;

 protected:
  /// The sets-level module's object manager; null under another module.
  XQObjectManagerForSets* ObjectManager() const;

 private:
  std::int32_t FindVolume(XQSetList list, const char* name) const;
  void SaveVolumeFlags(XQSetList list, const char* key);
  void RestoreVolumeFlags(const char* key, std::uint8_t* flags, std::uint32_t most, const char* assertion);
  void ApplyVolumeFlags(XQSetList list, const std::uint8_t* flags);

  std::string m_cameraOverride;
  std::string m_baseSetName;
  std::string m_setName;
  std::int32_t m_modelsPending = 0;
  std::uint8_t m_logicVolumesIsActive[MAX_LOGIC_VOLUMES_SAVED] = {};
  std::uint8_t m_cameraVolumesIsActive[MAX_CAMERA_VOLUMES_SAVED] = {};
};
