#pragma once
// The manager of the placed objects.

#include <cstddef>
#include <cstdint>
#include <vector>

class XQObject;

/// The object manager: keeps the placed objects of the game in descending
/// order of rendering priority (equal priorities in the order they came).
/// A removed object leaves an empty slot, which the next insertion that
/// fits there fills; nothing compacts the array. Objects are not owned.
class XQObjectManager {
 public:
  XQObjectManager() = default;
  virtual ~XQObjectManager() = default;
  XQObjectManager(const XQObjectManager&) = delete;
  XQObjectManager& operator=(const XQObjectManager&) = delete;

  /// Registers the object with this manager and inserts it by its priority.
  void AddObject(XQObject* object);
  /// Empties the first slot holding the object and unregisters it; nothing
  /// when it is not there.
  void RemoveObject(XQObject* object);
  /// Takes the object out and inserts it again after its priority changed;
  /// nothing when it is not there.
  void UpdateObjectPriority(XQObject* object);
  /// Empties the array. Objects still in it are fatal
  /// "XQObjectManager::Flush() - Flush attempted when some objects are still
  /// in the objects array." and the array is kept.
  virtual void Flush();

  /// The slots (null for an empty one), in order.
  const std::vector<XQObject*>& GetObjects() const { return m_objects; }

 private:
  std::vector<XQObject*> m_objects;
};
