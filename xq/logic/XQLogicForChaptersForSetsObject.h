#pragma once
// Logic objects of the sets level, which may be positioned in the world.

#include <array>
#include <cstdint>

#include "xq/logic/XQLogicForChaptersObject.h"

class XQLocationTag;
class XQLogicForChaptersForSets;
class XQLogicForChaptersForSetsCore;
class XQLogicForChaptersForSetsObjectWithPosition;
class XQMatrix4;
class XQModel;
class XQNamedDataValue;
class XQObject;
class XQVector3;

/// The type bit of a positioned logic object: one that owns a graphic object.
inline constexpr std::int32_t XQ_LFCFS_TYPE_BIT_WITH_POSITION = 0x10000;
/// The type of the sets level's own positioned object.
inline constexpr std::int32_t XQ_LFCFS_TYPE_WITH_POSITION = 0x10004;
/// Type bits of the game's kinds of positioned object (actors and the like),
/// whose place a script does not remember per set.
inline constexpr std::int32_t XQ_LFCFS_TYPE_MASK_NOT_REMEMBERED = 0x1E0000;

/// A logic object of the sets level. Types 0, 1 and 2 have a typed part
/// without position, 3 the scene typed part, 0x10004 a positioned typed part
/// with its graphic object (the game adds its own types). It owns native
/// function ids 0x3000..0x3FFF and passes the others to the chapter level.
/// While it takes part in the current set it is "active in the set": its
/// process is restarted when the set is entered.
///
/// Every operation that needs a position asserts
/// "ContainsType( XQ_LFCFS_TYPE_BIT_WITH_POSITION )".
class XQLogicForChaptersForSetsObject : public XQLogicForChaptersObject {
 public:
  /// Rows of the sets level's table (ids 0x3000..0x302A).
  static constexpr std::int32_t ms_functionTableXQLogicForChaptersForSetsObjectSize = 43;

  /// The chapter level's constructor; the first object made for a logic core
  /// adds the new-chapter-or-set event to that core's script event manager.
  XQLogicForChaptersForSetsObject(XQProcess* ptrOwnerProcess, const char* name);

  /// Types 0-2: no position; 3: the scene typed part; 0x10004: positioned,
  /// its graphic object made at once. Any other type is fatal "Object type %d
  /// not handled in XQLogicForChaptersForSets". Asserts "m_ptrTypedLogicObject".
  void CreateTypedObject(std::int32_t type) override;
  /// Ids 0x3000..0x3FFF from this level's table (asserted
  /// "actualFunctionIndex < ms_functionTableXQLogicForChaptersForSetsObjectSize"),
  /// any other id from the chapter level.
  int CallScriptFunction() override;
  bool HasScriptFunction(std::int32_t id) const override;
  /// The plain level's per-frame work, then the animation sync bits: bit 1
  /// (skeletal) and bit 2 (facial) of channel 1 are cleared when the graphic
  /// object's animation has finished; a scene object clears bit 1 of its
  /// channel 2 when the camera animation has finished.
  void PerFrame() override;
  /// Releases the model, leaves the set, then the chapter level's Park.
  void Park() override;
  /// The typed part's `SetModel` and `LoadModel`.
  virtual void SetModel(XQModel* model);
  virtual void LoadModel(const char* loadNameModel, const char* loadNameAnimations);

  /// The typed part's graphic object.
  virtual XQObject* GetGraphicsObject();
  /// Its transform, and that transform's translation.
  const XQMatrix4& GetGraphicsMatrix();
  XQVector3 GetPosition();
  /// The typed part's position.
  void CopyPosition(XQVector3& out);
  /// The graphic object's own position (override, else its transform's).
  void GetGraphicsObjectPosition(XQVector3& out);
  /// The typed part's model.
  XQModel* GetModel();

  void SetTransform(const XQMatrix4& transform);
  void ClearPositionSet();
  bool IsPositionSet();

  /// The model forgets its owner, then the typed part removes it.
  void ReleaseModel();
  /// The typed part reads its place back from the state variables.
  void RestorePositionFromVariables();
  /// The object's boolean "model_is_in_set"; false when it has none.
  bool IsModelInSet();
  /// Whether the object's process runs (or may) and its name is in the list
  /// (compared without case). Asserts "numElements > 0" and "arrayEntry".
  bool IsInSetActivationList(const XQNamedDataValue* list);

  /// Places the object at the tag a script remembered for it in this set,
  /// else (unless it was placed already) at "LOCT_<chapter>_<name>" or
  /// "LOCT_<name>", else at the origin.
  void PositionAtLocationTag(const char* sectionName, const char* chapterName, const char* setName);
  /// The transform of the tag `PositionAtLocationTag` would choose (without
  /// its "placed already" stop), or the identity; nothing changes.
  void GetLocationTagTransform(const char* sectionName, const char* chapterName, const char* setName,
                               XQMatrix4& out);

  bool IsActiveInSet() const { return m_isActiveInSet != 0; }
  void SetActiveInSet(bool active) { m_isActiveInSet = active ? 1 : 0; }

  /// The heading (degrees about the up axis, 0 along +z) an animation played
  /// relative to a reference takes: `toReference` is the unit vector from
  /// the object to the reference, `forward` the reference's forward vector,
  /// `tolerance` (0..180 degrees) how far from facing against the forward
  /// vector the object may stand and still face the reference.
  static float GetRelativeAnimationHeading(const XQVector3& toReference, const XQVector3& forward,
                                           float tolerance);

  /// Raises the new-chapter-or-set event and sets
  /// "global"."is_new_chapter_or_set".
  static void FireNewChapterOrSet();

  /// The logic core of the sets level. Asserts "ms_ptrLogicCore".
  static XQLogicCore* GetLogicCore();
  /// The same as the sets level's core (null under another core).
  static XQLogicForChaptersForSetsCore* GetSetsLogicCore();
  /// The sets-level logic module (null under another module).
  static XQLogicForChaptersForSets* GetSetsLogic();

 protected:
  /// The positioned typed part, after the type assertion; null without one.
  XQLogicForChaptersForSetsObjectWithPosition* WithPosition();

  /// The sets level's functions, row = id - 0x3000.
  static const std::array<XQScriptFunction, ms_functionTableXQLogicForChaptersForSetsObjectSize>
      ms_functionTableXQLogicForChaptersForSetsObject;

 private:
  // The tag of steps 1 and 2 of `PositionAtLocationTag`; `stopIfPlaced`
  // gives up when the object was placed already.
  enum class TagChoice { Found, NotFound, KeepPlace };
  TagChoice ChooseLocationTag(const char* sectionName, const char* chapterName, const char* setName,
                              bool stopIfPlaced, XQLocationTag& tag);

  std::int32_t m_isActiveInSet = 0;
};
