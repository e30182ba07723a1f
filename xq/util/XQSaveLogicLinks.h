#pragma once
// What saved-field tables ask of the logic: the clock and logic objects by id.

#include <cstdint>

class XQLogicObject;
class XQObject;

/// The logic services that saved-field tables and save codes use. The
/// utilities sit below the logic, so they reach it only through this class;
/// the logic module installs its implementation while it is the current
/// module. Main thread only.
class XQSaveLogicLinks {
 public:
  virtual ~XQSaveLogicLinks() = default;

  /// The logic clock in seconds.
  virtual float GetLogicClock() const = 0;
  /// The saved id of a logic object: the id of its owner process.
  virtual std::uint32_t GetSavedId(XQLogicObject& object) const = 0;
  /// False when no process has that id (a compulsory id, or one in the game
  /// object id range); otherwise `object` is that process's logic object
  /// (which may be null).
  virtual bool FindSavedLogicObject(std::uint32_t id, XQLogicObject*& object) const = 0;
  /// The id of the positioned logic object whose graphic object this is, or -1.
  virtual std::int32_t FindIdOfGraphicObject(XQObject* object) const = 0;
  /// The graphic object of the positioned logic object with that id; null when
  /// no process has that id or its object has no position.
  virtual XQObject* FindGraphicObjectOfId(std::uint32_t id) const = 0;

  /// The installed implementation; asserts "g_pSaveLogicLinks".
  static XQSaveLogicLinks& Get();
  /// Makes `links` the installed implementation (null: none).
  static void Install(XQSaveLogicLinks* links);
  /// Removes `links` when it is the installed one.
  static void Remove(const XQSaveLogicLinks* links);
};
