#pragma once
// The loader of cut-scene animations.

/// The one loader of cut-scene animations, updated once per logic sub-step
/// by the game's object manager. The scenes it holds come with the game's
/// logic.
class ZORAnimCutsceneLoader {
 public:
  static ZORAnimCutsceneLoader& Instance();
  /// One logic sub-step.
  void Update(float dt) { m_time += dt; }
  float GetUpdatedTime() const { return m_time; }
  /// Releases every scene node the loader holds (when a cut-scene's camera
  /// override ends).
  void Clear();

 private:
  float m_time = 0.0f;
};
