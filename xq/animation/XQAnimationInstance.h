#pragma once
// One playing of an animation on a model.

#include <cstdint>

class XQSaveGame;
class XQSaveItems;

/// A running animation, made by `XQAnimation::CreateInstance`; saved in a
/// chunk "ANIMINST" through its own list.
class XQAnimationInstance {
 public:
  XQAnimationInstance() = default;
  virtual ~XQAnimationInstance() = default;
  XQAnimationInstance(const XQAnimationInstance&) = delete;
  XQAnimationInstance& operator=(const XQAnimationInstance&) = delete;

  /// The instance's saved-field list.
  virtual XQSaveItems& GetSaveItems() = 0;
  /// Called after the instance has been read from a saved game.
  virtual void OnLoaded() {}

  /// Writes the instance into a new chunk "ANIMINST" with this instance
  /// number, adds it to the save and returns its number.
  static std::uint32_t SaveToChunk(XQAnimationInstance* instance, XQSaveGame* saveGame,
                                   std::uint32_t instanceNumber);
};
