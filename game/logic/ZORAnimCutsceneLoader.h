#pragma once
// The loader of cut-scene animations.

#include <cstdint>

#include "engine/core/QyNodePtr.h"
#include "engine/core/QyRefArray.h"

class QySgNode;
class XQLogicObject;

/// The one loader of cut-scene animations: it preloads a cut-scene's tagged
/// animations for the scripts, starts them on the logic objects that take
/// part, keeps the instances of the cut-scene's animators alive (attached
/// below the level's root node) with the animation streams directly under
/// them, and advances those streams with the game's time; every set change
/// forgets them. Made by its first `Instance`, destroyed by `Destroy` in the
/// game's teardown (never by a static destructor). Main thread only.
class ZORAnimCutsceneLoader {
 public:
  /// The loader, made on first use: both arrays empty, and `LoadCallback`
  /// installed as the animation manager's animator callback.
  static ZORAnimCutsceneLoader& Instance();
  /// Destroys the loader when there is one (it is made again on next use).
  static void Destroy();

  ZORAnimCutsceneLoader();
  /// `Clear`; takes its callback back from the animation manager.
  ~ZORAnimCutsceneLoader();
  ZORAnimCutsceneLoader(const ZORAnimCutsceneLoader&) = delete;
  ZORAnimCutsceneLoader& operator=(const ZORAnimCutsceneLoader&) = delete;

  /// `Clear`, then the animation manager loads the tagged animations of
  /// `animationName` with `StartCallback` for the requesting logic object.
  void Preload(XQLogicObject* logicObject, const char* animationName);
  /// Every held instance is detached (in order), then both arrays are
  /// emptied, their nodes released and their storage freed.
  void Clear();

  /// One tagged animation of a preload: the logic object named `objectName`
  /// (none: nothing) gets sync channel (2, 1) when it has not, and its
  /// graphics object plays `animationName` from the start, placed at the
  /// identity, play mode 2. Asserts "pLobUser".
  static void StartCallback(const char* animationName, const char* objectName, XQLogicObject* pLobUser);
  /// The animation manager's callback for an animator definition without an
  /// instance: `InstanceCutscene` on the loader.
  static void LoadCallback(QyNodePtr definition);
  /// Makes the definition's instance (uid 0, no name, no parent) and takes
  /// it (`TakeInstance`). A definition that makes none is ignored.
  void InstanceCutscene(QyNodeBase* definition);
  /// Holds the instance; marks each direct child that is an animation
  /// stream "Manual" (its time is the loader's to advance) and holds it;
  /// attaches the instance as the last child of the first runtime node whose
  /// name (after its last '|', '\' or '/'; "NoName" for none) begins with
  /// "QY_LEVEL", or leaves it unattached when there is none.
  void TakeInstance(QySgNode* instance);

  /// Advances every held stream by `step` seconds, keeping its offset to its
  /// definition's "StartTime" (each sum in f32); the number of streams.
  std::int32_t AdvanceStreams(float step);
  /// One logic sub-step of the object manager: `AdvanceStreams`.
  std::int32_t Update(float dt);
  /// The time given to `Update` so far.
  float GetUpdatedTime() const { return m_time; }

  std::int32_t GetNumInstances() const { return m_instances.GetCount(); }
  std::int32_t GetNumStreams() const { return m_streams.GetCount(); }
  QyNodeBase* GetInstance(std::int32_t i) const { return m_instances.GetAt(i); }
  QyNodeBase* GetStream(std::int32_t i) const { return m_streams.GetAt(i); }

 private:
  QyRefArray m_instances;
  QyRefArray m_streams;
  float m_time = 0.0f;
};
