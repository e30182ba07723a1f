#pragma once
// One animation an animation controller plays.

#include <cstdint>

class XQAnimation;
class XQAnimationInstance;
class XQModel;
class XQSaveGameChunkHeader;
class XQSaveItems;
struct XQSaveItemsReadContext;
struct XQSaveItemsWriteContext;

/// An entry of an animation controller: one animation with its start delay,
/// looping flag and handle, the model it plays on, and the running instance
/// it owns. Saved in a chunk "ACE_____" of its own. Once added to a
/// controller (or restored) it holds its animation (`XQAnimation::Hold`), so
/// that the manager's release of the animation waits for the entry.
class XQAnimationControllerEntry {
 public:
  explicit XQAnimationControllerEntry(XQModel* model) : m_model(model) {}
  /// Deletes the instance and lets the animation go.
  virtual ~XQAnimationControllerEntry();
  XQAnimationControllerEntry(const XQAnimationControllerEntry&) = delete;
  XQAnimationControllerEntry& operator=(const XQAnimationControllerEntry&) = delete;

  /// "ACE_____".
  virtual const char* GetSaveId() const { return "ACE_____"; }
  /// The list "XQAnimationControllerEntry" (no parent, 24 bytes): the
  /// animation by name, the start delay, the looping flag, the handle, the
  /// model by logic-object id, the instance's chunk number.
  virtual XQSaveItems& GetSaveItems();

  /// "Model(Virt)": the id of the logic object that carries the model;
  /// 0xFFFFFFFF without a model, without a provider, or when none carries it.
  unsigned int GetModelId() const;
  /// 0xFFFFFFFF gives no model; otherwise the model of that logic object.
  void SetModelId(unsigned int id);

  /// "Instance(Hack)": 0 without an instance, else the "ANIMINST" chunk's number.
  std::uint32_t SaveInstance(const XQSaveItemsWriteContext& context);
  /// Makes a new instance of the animation for the model and reads it from
  /// the chunk; on failure the instance is deleted and none is kept.
  bool LoadInstance(const XQSaveItemsReadContext& context, const XQSaveGameChunkHeader& chunk);

  XQAnimationInstance* GetInstance() const { return m_instance; }
  /// Gives the entry an instance (owned); the previous one is deleted.
  void SetInstance(XQAnimationInstance* instance);
  XQModel* GetModel() const { return m_model; }
  /// Holds `m_animation` (and lets a different one held before go).
  void HoldAnimation();

  XQAnimation* m_animation = nullptr;
  float m_startTimeDelay = 0.0f;
  unsigned int m_startAsLooping = 0;
  unsigned int m_handle = 0;

 private:
  XQAnimationInstance* m_instance = nullptr;
  XQModel* m_model;
  // A save read named a model that no logic object has (a damaged save).
  bool m_savedModelMissing = false;
  XQAnimation* m_heldAnimation = nullptr;
};
