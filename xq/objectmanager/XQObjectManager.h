#pragma once
// The manager of the placed objects.

/// The object manager: keeps the placed objects of the game. So far only the
/// flush that leaving a set asks for exists.
class XQObjectManager {
 public:
  XQObjectManager() = default;
  virtual ~XQObjectManager() = default;
  XQObjectManager(const XQObjectManager&) = delete;
  XQObjectManager& operator=(const XQObjectManager&) = delete;

  /// Lets go of what the objects no longer use.
  virtual void Flush() {}
};
