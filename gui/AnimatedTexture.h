#pragma once
// A GUI image that shows a sequence of other images, each for its delay.

#include <cstdint>
#include <memory>
#include <vector>

#include "gui/Texture.h"

namespace Gui {

class DataManager;
class SingleTexture;

/// The frames of a ".tani" description: images of the data manager (not
/// owned), each with its delay in seconds, and the frame that follows the
/// last one. Main thread only.
class AnimatedTexture : public Texture {
 public:
  struct AnimFrame {
    SingleTexture* texture = nullptr;
    float delay = 0.0f;
  };

  explicit AnimatedTexture(const char* fileName) : Texture(fileName) {}
  ~AnimatedTexture() override = default;

  AnimatedTexture* AsAnimatedTexture() override { return this; }

  /// Reads directory + name + ".tani" through the GUI's files: a root of any
  /// name whose Frame children (Name, Delay in ms; a missing Delay keeps the
  /// one before) name images looked up through the data manager, and whose
  /// LoopBack child names the frame after the last. A frame naming a missing
  /// image is skipped; one naming an image that is not a single texture (or
  /// a description being loaded) ends the frames. Null without a file or
  /// without a usable frame. Negative delays count as 0.
  static AnimatedTexture* Load(DataManager& manager, const char* name, const char* directory);

  void AddFrame(SingleTexture* texture, float delay) { m_frames.push_back(AnimFrame{texture, delay}); }
  std::uint32_t GetFrameCount() const { return static_cast<std::uint32_t>(m_frames.size()); }
  const AnimFrame& GetFrame(std::uint32_t index) const { return m_frames[index]; }
  /// The index given by the description; `GetLoopStart` is the frame that
  /// really follows the last: the index when it names a frame, else 0.
  std::int32_t GetLoopBack() const { return m_loopBack; }
  void SetLoopBack(std::int32_t index) { m_loopBack = index; }
  std::uint32_t GetLoopStart() const {
    return m_loopBack >= 0 && static_cast<std::uint32_t>(m_loopBack) < m_frames.size()
               ? static_cast<std::uint32_t>(m_loopBack)
               : 0u;
  }

 private:
  std::vector<AnimFrame> m_frames;
  std::int32_t m_loopBack = 0;
};

}  // namespace Gui
