#pragma once
// The typed part of a logic object: the data that depends on its type.

class XQSaveItems;

/// The typed part of a logic object (one per logic object, owned by it). Its
/// saved-field list has no items; it is the parent of every typed part's list.
/// The game saves each logic object's typed part in a chunk "TYPEDLOB" whose
/// instance is the logic object's id.
class XQLogicObjectBase {
 public:
  XQLogicObjectBase() = default;
  virtual ~XQLogicObjectBase() = default;
  XQLogicObjectBase(const XQLogicObjectBase&) = delete;
  XQLogicObjectBase& operator=(const XQLogicObjectBase&) = delete;

  /// The typed part's saved-field list; the base's is "XQLogicObjectBase", no
  /// parent, no items (0 bytes). Typed parts with fields override it.
  virtual XQSaveItems& GetSaveItems();

  /// Stores the typed part's state into state variables before a save; the
  /// base has none.
  virtual void StoreStateInVariables() {}

  /// The identifier of a typed part's chunk: "TYPEDLOB".
  static const char* GetTypedChunkId() { return "TYPEDLOB"; }

  /// The base's list.
  static XQSaveItems& GetBaseSaveItems();
};
