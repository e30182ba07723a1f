#pragma once
// The framework's animation manager: owner of every animation resource.

/// Holds the game's animations; the platform creates the one manager and
/// steps it once per frame. Only the per-frame step exists so far.
class XQAnimationManager {
 public:
  XQAnimationManager() = default;
  XQAnimationManager(const XQAnimationManager&) = delete;
  XQAnimationManager& operator=(const XQAnimationManager&) = delete;

  /// The per-frame step (the platform's frame step calls it with the frame
  /// time): frees the animations that nothing references any more. The time
  /// itself is not used. With no animations held it has nothing to do.
  void Update(float frameTime);
};
