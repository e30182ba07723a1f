#pragma once
// The typed part of a logic object: the data that depends on its type.

#include <cstdint>

class XQLogicObject;
class XQSaveItems;
class XQStateVariables;

/// The typed part of a logic object (one per logic object, owned by it): the
/// data and per-frame work that depend on what kind of thing the object is.
/// Its saved-field list has no items; it is the parent of every typed part's
/// list. The game saves each logic object's typed part in a chunk "TYPEDLOB"
/// whose instance is the logic object's id.
class XQLogicObjectBase {
 public:
  /// Asserts "ptrOwnerLogicObject"; the owner is not owned.
  explicit XQLogicObjectBase(XQLogicObject* ptrOwnerLogicObject);
  virtual ~XQLogicObjectBase() = default;
  XQLogicObjectBase(const XQLogicObjectBase&) = delete;
  XQLogicObjectBase& operator=(const XQLogicObjectBase&) = delete;

  /// The typed part's saved-field list; the base's is "XQLogicObjectBase", no
  /// parent, no items (0 bytes). Typed parts with fields override it.
  virtual XQSaveItems& GetSaveItems();

  /// Once per logic step, from the owner's `XQLogicObject::PerFrame`.
  virtual void PerFrame() = 0;

  /// From the logic core's update of the typed objects: copies the part's
  /// state into state variables where it has any.
  virtual void StoreStateInVariables() = 0;
  /// True when `StoreStateInVariables`, and the reading back of the part's
  /// state on a restore, find every variable they use with the type they
  /// use it with (so neither ends in a fatal report). A restore refuses a
  /// save for which any typed part says false. True here.
  virtual bool HasStateVariables(XQStateVariables& /*vars*/) const { return true; }

  /// The owning logic object. Asserts "m_ptrOwnerLogicObject".
  XQLogicObject* GetOwnerLogicObject() const;

  /// Set by the game for some types and read by the set layer; 0 at first.
  std::uint8_t GetForceDefaultModel() const { return m_forceDefaultModel; }
  void SetForceDefaultModel(std::uint8_t value) { m_forceDefaultModel = value; }

  /// The identifier of a typed part's chunk: "TYPEDLOB".
  static const char* GetTypedChunkId() { return "TYPEDLOB"; }

  /// The base's list.
  static XQSaveItems& GetBaseSaveItems();

 private:
  std::uint8_t m_forceDefaultModel = 0;
  XQLogicObject* m_ptrOwnerLogicObject;
};
