#pragma once
// The logo movies of the start and the game's full-screen movies.

#include <cstdint>
#include <memory>

#include "gui/GString.h"
#include "gui/GuiArray.h"
#include "gui/MessageSlot.h"
#include "gui/Messages.h"
#include "gui/Signal.h"

namespace Gui {
class Gui;
class Layer;
}  // namespace Gui

/// Plays a queue of full-screen movies and stills through the GUI's movie
/// control ("LOGOS"."ChangeVideo"): the logo movies of the start and the
/// movies scripts play. An item ends on its duration or, with none, when
/// the screen reports the movie's end ("StartMoveNextLogo"); the covering
/// layer "LOG_LAYER" fades in while an item plays and out between items,
/// and its fade-out starts the next ("NextLogo"). Skippable items are
/// skipped by a key or a mouse button after their first second. Made with
/// the GUI root (not owned). Main thread only.
class ZORLogoManager {
 public:
  /// One queued item.
  struct VideoPlay {
    Gui::GString<char> name;
    /// Seconds the item shows; 0: until the screen reports the movie's end.
    float duration = 0.0f;
    bool skippable = false;
  };
  /// `Gui::MessageMovie` commands.
  enum MovieCommand : std::int32_t {
    MOVIE_PLAY = 0,
    MOVIE_PAUSE = 1,
    MOVIE_STOP = 2,
    MOVIE_RESUME = 3,
    MOVIE_QUERY = 4,
  };
  /// The fade speed without a fade layer, in alpha units a second.
  static constexpr float kDefaultFadeSpeed = 1024.0f;
  /// Seconds an item plays before it may be skipped, and the last item
  /// stays before the manager finishes.
  static constexpr float kSkipDelay = 1.0f;

  /// Finished from the start unless the screen has both layers.
  explicit ZORLogoManager(Gui::Gui* gui);
  /// Hides the logos layer and stops the movie.
  virtual ~ZORLogoManager();
  ZORLogoManager(const ZORLogoManager&) = delete;
  ZORLogoManager& operator=(const ZORLogoManager&) = delete;

  /// Empties the queue.
  virtual void ClearVideos();
  /// Queues an item.
  virtual void AddVideo(const char* name, float duration, bool skippable);
  /// Connects the logos layer's links; `skip` finishes at once.
  virtual void Prepare(bool skip);
  /// Plays the queue from its first item.
  virtual void Start();
  /// Plays the current item; a movie that cannot play and has no duration
  /// of its own is passed over.
  virtual void NextLogo();
  /// Ends the current item: the covering layer fades out, or, when it is
  /// already clear (no fade-out to end), the next item starts at once.
  virtual void StartMoveNextLogo();
  /// Finished; the movie stops.
  virtual void Finish();
  /// One frame of `seconds`.
  virtual void Update(float seconds);
  /// Stops the movie: at once for 0 seconds, after the covering layer faded
  /// out over `seconds` above 0; the queue empties and the manager is
  /// finished. Nothing at all without a covering layer.
  virtual void StopVideo(float seconds);
  /// Pauses the movie and stops drawing the logos layer, or resumes both.
  virtual void SetPaused(bool paused);
  /// The movie's current frame and frame count into the outputs given
  /// (either may be null); -1 each when nothing answers.
  virtual void GetVideoProgress(std::int32_t* frame, std::int32_t* frameCount);
  virtual bool IsFinished() const { return m_bFinished; }

  const Gui::GuiArray<VideoPlay>& GetQueue() const { return m_queue; }
  std::int32_t GetCurrentIndex() const { return m_index; }
  float GetItemAge() const { return m_itemAge; }
  Gui::Layer* GetLogosLayer() const { return m_pLogosLayer; }
  Gui::Layer* GetFadeLayer() const { return m_pFadeLayer; }

 protected:
  /// Whether the player asks to skip: a key or a mouse button pressed on
  /// the application's input controller.
  virtual bool IsSkipRequested() const;

 private:
  // Sends "ChangeVideo" with the command and name; the message as answered.
  Gui::MessageMovie SendMovie(std::int32_t command, const char* name = "");
  bool HasCurrent() const { return m_index >= 0 && m_index < static_cast<std::int32_t>(m_queue.GetCount()); }

  std::unique_ptr<Gui::MessageSlot<ZORLogoManager, Gui::MessageEmpty>> m_pNextLogo;
  std::unique_ptr<Gui::MessageSlot<ZORLogoManager, Gui::MessageEmpty>> m_pStartMoveNextLogo;
  std::unique_ptr<Gui::Signal<Gui::MessageMovie>> m_pChangeVideo;
  std::unique_ptr<Gui::Signal<Gui::MessageEmpty>> m_pPlayVideo;
  Gui::Gui* m_pGui;
  Gui::Layer* m_pLogosLayer = nullptr;
  Gui::Layer* m_pFadeLayer = nullptr;
  float m_itemTimer = 0.0f;
  float m_itemAge = 0.0f;
  std::int32_t m_index = 0;
  bool m_bFinished = true;
  float m_fadeSpeed = kDefaultFadeSpeed;
  bool m_bFadeWasVisible = false;
  Gui::GuiArray<VideoPlay> m_queue;
};
