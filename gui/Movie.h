#pragma once
// A control that plays a movie.

#include <memory>

#include "gui/Control.h"
#include "gui/ControlDef.h"
#include "gui/RenderRect.h"
#include "gui/Signal.h"

namespace Gui {

class Texture;
class VideoTextureWrapper;

/// An image whose first texture may be a movie, driven by "ChangeMovie"
/// (0 change movie, 1 pause, 2 stop, 3 resume, 4 ask for the frame), "Play",
/// "Stop" and "Clear"; "MovieFinished" is sent once when a playing movie
/// stops playing. A movie loaded by a change belongs to the control alone
/// until the next change; a still image loaded by name stays the data
/// manager's. Takes no input.
class Movie : public Control {
 public:
  explicit Movie(const ControlDef& definition);
  ~Movie() override;
  void Init(const ControlDef& definition) override;
  void Update(float seconds) override;
  void Render() override;
  bool IsInteractive() const override { return false; }
  /// Called after every change of movie (commands 0 and 2); for derived
  /// controls.
  virtual void OnMovieChanged() {}

  const RenderRect& GetRenderRect() const { return m_image; }
  bool IsPlayingFlag() const { return m_bPlaying; }
  /// The movie: the image's first texture when it is a movie, else null.
  VideoTextureWrapper* GetMovie() const;

 protected:
  /// The image, for derived controls that place it themselves.
  RenderRect& GetImageForWrite() { return m_image; }

 private:
  void OnChangeMovie(MessageMovie& message);
  void OnPlay(MessageEmpty& message);
  void OnStop(MessageEmpty& message);
  void OnClear(MessageEmpty& message);
  void ChangeMovie(MessageMovie& message);

  RenderRect m_image;
  std::unique_ptr<Texture> m_pMovieTexture;
  bool m_bPlaying = false;
  Signal<MessageEmpty>* m_pMovieFinished = nullptr;
};

}  // namespace Gui
