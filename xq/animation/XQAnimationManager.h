#pragma once
// The framework's animation manager: owner of every animation resource.

#include "engine/core/QyNodePtr.h"

class XQAnimation;
class XQLogicObject;

/// Holds the game's animations; the platform creates the one manager and
/// steps it once per frame. Loading the animations themselves comes with the
/// engine's animation data; so far the manager holds none.
class XQAnimationManager {
 public:
  /// Called for each animator definition of a tagged-animation project that
  /// has no instance yet.
  using TaggedAnimationCallback = void (*)(QyNodePtr definition);

  XQAnimationManager() = default;
  virtual ~XQAnimationManager() = default;
  XQAnimationManager(const XQAnimationManager&) = delete;
  XQAnimationManager& operator=(const XQAnimationManager&) = delete;

  /// The per-frame step (the platform's frame step calls it with the frame
  /// time): frees the animations that nothing references any more. The time
  /// itself is not used. With no animations held it has nothing to do.
  void Update(float frameTime);

  /// Loads the tagged-animation project of the file and holds each animation
  /// under the file name, '$' and the animation's tag.
  virtual void LoadTaggedAnimations(const char* fileName, TaggedAnimationCallback callback,
                                    XQLogicObject* logicObject);

  /// The animation of that name, or null.
  virtual XQAnimation* GetAnimation(const char* name);
};
