#pragma once
// The typed part of a prop with several positions (object type 0x21000E).

#include <cstdint>

#include "game/logic/ZORLogicObjectProp.h"
#include "xq/maths/XQMatrix4.h"

class XQLocationTag;
class XQNamedDataValue;
class XQSaveItems;
struct XQSaveItemsReadContext;

/// The object type of a prop with several positions.
inline constexpr std::int32_t ZOR_LOBTYPE_PROP_MULTI_POSITION = 0x21000E;

/// How a prop goes from one state to another.
enum ZORMultiPositionPropTransitionType : std::int32_t {
  MPP_TT_NONE = 0,
  MPP_TT_ANIMATION = 1,
  MPP_TT_2D_MOVEMENT = 2,
  MPP_TT_2D_ROTATION = 3,
  MPP_TT_DUMMY = 4,
  MPP_TT_NUM_TYPES = 5,
};

/// The axis a rotating prop turns about ("rotation_axis").
enum ZORMultiPositionPropRotationAxis : std::int32_t {
  MPP_ROTATION_AXIS_Y = 0,
  MPP_ROTATION_AXIS_X = 1,
  MPP_ROTATION_AXIS_Z = 2,
  MPP_ROTATION_AXIS_LOCATOR = 3,
};

/// A placed object with a fixed number of states (a door closed or open, a
/// lever up, middle or down) and a table of allowed transitions between
/// them, all in the object's state variables: "number_of_states",
/// "current_state", "new_state", and per state i the parallel arrays
/// "transitions_<i>" (target states) and "transition_types_<i>" (1
/// animation, 2 straight move to a locator, 3 rotation about the prop's
/// "rotation_axis", 4 a plain wait) with the kinds' own arrays. A requested
/// change becomes current once its transition has ended; an explicit one at
/// once. While a transition runs the owner carries a sync flag: channel 2
/// (bit 1 skeletal, bit 2 facial) for an animation, the routing flag for a
/// move or a rotation, channel 1 for a wait. Main thread only.
class ZORLogicObjectPropMultiPosition : public ZORLogicObjectProp {
 public:
  explicit ZORLogicObjectPropMultiPosition(XQLogicObject* ptrOwnerLogicObject)
      : ZORLogicObjectProp(ptrOwnerLogicObject) {}

  /// The saved fields "ZORLogicObjectPropMultiPosition" after the typed
  /// part's base list "XQLogicObjectBase": "m_transitionType" (32 bits),
  /// "m_newState" (32 bits), "m_origLoctMtx" (64 bytes). A transition type
  /// outside 0..4 or a state below -1 fails the read.
  XQSaveItems& GetSaveItems() override;

  /// Placed at the tag: its orientation (no translation) is the reference of
  /// the prop's rotations, and the router's.
  void OnLocationTag(const XQLocationTag& tag) override;
  /// `m_origLoctMtx` = the tag's transform without translation, identity
  /// when none; the router takes it as its reference orientation (asserts
  /// "this->GetGraphicsObject()->GetRouter()").
  void OnPlacedAtLocationTag(const XQLocationTag* tag);

  /// `targetState` -1: an animated transition toward "new_state" (nothing
  /// when it is the current state); another value: that state set now by
  /// the transition into it (explicit). 1 when an animated transition was
  /// started, else 0.
  std::int32_t StartTransition(std::int32_t targetState, float startTime);
  /// Commits the last requested state, then starts the transition toward
  /// "new_state".
  std::int32_t StartRequestedTransition();
  /// Sets the state now; "current_state" and "new_state" take it.
  void SetStateImmediately(std::int32_t targetState);
  /// Non-zero while the last transition runs; once it has ended its target
  /// becomes "current_state" and the answer is 0.
  std::uint32_t IsTransitionRunning();
  /// The state variable `name` of the prop when it exists, has `type` and,
  /// as an array, an element `index`; otherwise fatal and null.
  const XQNamedDataValue* GetTransitionVariable(const char* name, std::int32_t index, std::int32_t type);

  ZORMultiPositionPropTransitionType GetTransitionType() const { return m_transitionType; }
  std::int32_t GetNewState() const { return m_newState; }
  const XQMatrix4& GetOrigLoctMtx() const { return m_origLoctMtx; }

  /// The transition kinds: from state `from`, transition `k` of it.
  void MultiPositionPropAnimation(std::int32_t from, std::int32_t k, bool isExplicit, float startTime);
  void MultiPositionProp2DMovement(std::int32_t from, std::int32_t k, bool isExplicit);
  void MultiPositionProp2DRotation(std::int32_t from, std::int32_t k, bool isExplicit);
  void MultiPositionPropDummy(std::int32_t from, std::int32_t k, bool isExplicit);

 private:
  XQLogicObject* Owner() const;
  const char* Name() const;
  // Writes the integer between the object's event signal and its clearing.
  void WriteBracketed(const char* variable, std::int32_t value);
  // The type of transition `k` out of state `from`; false (after the
  // report) when it cannot be read or lies outside 0..4.
  bool ReadTransitionType(std::int32_t from, std::int32_t k, std::int32_t& type);
  bool CheckLoadedFields(const XQSaveItemsReadContext& context);

  ZORMultiPositionPropTransitionType m_transitionType = MPP_TT_NONE;
  std::int32_t m_newState = -1;
  XQMatrix4 m_origLoctMtx = XQMatrix4::GetIdentity();
};
