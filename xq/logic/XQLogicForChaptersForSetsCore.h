#pragma once
// The logic core of the sets level.

#include <cstdint>
#include <string>

#include "xq/logic/XQLogicForChaptersCore.h"
#include "xq/objectmanager/XQSetImage.h"

struct XQCameraAnimationData;
class XQLocationTag;
class XQObject;
class XQObjectManagerForSets;
class XQVector3;
class XQNamedDataValue;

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

  /// Leaves the set (`EnterSet` with null) and forgets it, then the chapter
  /// core's reset.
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
  /// Forgets the current set: both names, the sector override, the camera
  /// manager back to normal mode at once, the object manager's set.
  void ClearSetState();

  /// Leaves the current set for `setName` (null or empty: for no set). A
  /// positioned game object releases its model when it leaves (not listed in
  /// the set's "set_activation" list, or its model is the set's) and is
  /// deactivated; no object stays active in the set. Leaving altogether
  /// releases every positioned model and flushes the object manager. A set
  /// without an activation list is fatal "Unable to find variable '%s.%s'
  /// positioning models in new Set (Set named correctly?)".
  virtual void EnterSet(const char* setName);
  /// Gives the objects listed for the set their models (the set's entity
  /// "QY_ENTITY_<name>" for an object whose model is in the set, else its
  /// "loading_name_model" file) and places them; they become active in the
  /// set. Then no models are pending.
  virtual void LoadModelsAndPositionObjects(const char* setName);
  /// Every process of an object active in the set starts again from its code
  /// start, running; a running process of another object becomes runnable.
  void RestartObjectsInSet();
  void ResetRunnableProcesses() override { RestartObjectsInSet(); }
  /// Notes whether the state variables are empty (a first load), loads the
  /// "music" and "sfx_list" scopes when missing, then the chapter core's.
  void LoadSection(const char* sectionName) override;
  /// A sets-level logic object with its typed part for the type.
  XQLogicObject* CreateNewLogicObject(XQProcess* ptrOwnerProcess, std::int32_t type,
                                      const char* name) override;
  /// Loads the scope `scope` from the logic file `fileName` (not section
  /// data, not translated) when the scope does not exist yet.
  void LoadScopeIfMissing(const char* scope, const char* fileName);
  /// The scopes "music" (file "music_definitions") and "sfx_list" (file
  /// "sfx_list"), each loaded when it does not exist.
  void LoadMusicDefinitions();
  void LoadSfxList();

  /// The loaded set's data. Asserts "ptrSet" when there is none.
  const XQSetImage* GetCurrentSet() const;

  /// The location tag of this name (a trailing "*" turns its pan by pi);
  /// false when there is none. Asserts "n < XQ_STRLEN_LARGE - 1".
  bool FindLocationTag(const char* name, XQLocationTag& out) const;
  /// The index of the location tag whose name hashes to `hash`; -1 if none.
  std::int32_t FindLocationTagByHash(std::uint32_t hash) const;
  /// Indexes of the first volume whose name hash equals the name's; -1 if
  /// none. Assert "name" and "strlen( name ) > 0".
  std::int32_t FindLogicVolume(const char* name) const;
  std::int32_t FindCameraVolume(const char* name) const;
  /// Index of the path of exactly this name; -1 if none.
  std::int32_t FindPath(const char* name) const;
  /// Whether logic volume i is active and contains the point.
  bool IsInLogicVolume(std::int32_t volume, const XQVector3& point) const;
  /// Sets or clears the active bit of volume i of the list.
  void SetVolumeActive(XQSetList list, std::int32_t volume, bool active);
  /// The camera animation of exactly this name in the current set, or null.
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

  /// Whether a sets-level object has added the new-chapter-or-set event to
  /// this core's script event manager (once per core).
  bool HasNewChapterOrSetEvent() const { return m_hasNewChapterOrSetEvent; }
  void SetHasNewChapterOrSetEvent() { m_hasNewChapterOrSetEvent = true; }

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
  bool m_hasNewChapterOrSetEvent = false;
};
