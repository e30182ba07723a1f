#pragma once
// The manager of the placed objects.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "xq/lights/XQLightManagerForSets.h"
#include "xq/maths/XQVector3.h"

class XQObject;
class XQRenderer;

/// The object manager: keeps the placed objects of the game in descending
/// order of rendering priority (equal priorities in the order they came).
/// A removed object leaves an empty slot, which the next insertion that
/// fits there fills; nothing compacts the array. Objects are not owned.
class XQObjectManager {
 public:
  XQObjectManager() = default;
  /// Deletes the light manager after whatever the derived managers unloaded.
  virtual ~XQObjectManager();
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

  /// The n-th (from 0) object of the type in array order, or null.
  XQObject* FindObjectOfType(int type, int n) const;

  /// Updates every object in array order; the position (the player's head)
  /// is for the managers of sets.
  virtual void Update(float dt, const XQVector3& position);
  /// Draws the objects whose priority lies in [minPriority, maxPriority],
  /// lowest priority first. Before the first object of another rendering
  /// mode the mode's render states are sent: mode 1 (10, 2), (11, 2), (8, 0);
  /// any other (10, 5), (11, 6), (8, 1) (`XQRenderer::SetRenderState`; a
  /// null renderer gets none). Objects of types 4, 5 and 6 get
  /// `Render` only, every other one `Render` and `PostRender`.
  virtual void Render(XQRenderer* renderer, int minPriority, int maxPriority) {
    RenderPriorityRange(renderer, minPriority, maxPriority);
  }
  /// The objects' part of `Render`, which managers that draw more than
  /// their objects keep.
  void RenderPriorityRange(XQRenderer* renderer, int minPriority, int maxPriority);
  /// The mode whose render states were sent last during `Render`.
  std::int32_t GetCurrentRenderingMode() const { return m_currentRenderingMode; }

  /// Hands this manager to the light manager (`SetObjectManager`) and keeps
  /// it: the light manager is deleted with this manager, or when another one
  /// replaces it.
  void SetLightManager(std::unique_ptr<XQLightManagerForSets> lightManager);
  /// The light manager, or null.
  XQLightManagerForSets* GetLightManager() const { return m_lightManager.get(); }

  /// The slots (null for an empty one), in order.
  const std::vector<XQObject*>& GetObjects() const { return m_objects; }

 private:
  std::vector<XQObject*> m_objects;
  std::unique_ptr<XQLightManagerForSets> m_lightManager;
  std::int32_t m_currentRenderingMode = 0;
};
