#pragma once
// The logo movies of the start and the game's full-screen movies.

#include <cstdint>
#include <string>
#include <vector>

namespace Gui {
class Gui;
}  // namespace Gui
class ZORLogic;

/// Plays a queue of movies full-screen, one after the other. So far it
/// keeps the queue and finishes when every entry has had its time or the
/// movie is stopped; the movies themselves come with the movie player. A
/// movie plays while the manager is not finished. Main thread only.
class ZORLogoManager {
 public:
  /// One queued movie: its name, how long it shows (0: its own length) and
  /// its flag.
  struct Entry {
    std::string name;
    float duration = 0.0f;
    std::int32_t flag = 0;
  };

  ZORLogoManager(Gui::Gui* gui, ZORLogic* logic) : m_pGui(gui), m_pLogic(logic) {}
  virtual ~ZORLogoManager() = default;
  ZORLogoManager(const ZORLogoManager&) = delete;
  ZORLogoManager& operator=(const ZORLogoManager&) = delete;

  /// Gets ready for the start (`silent`: no logo movies).
  virtual void Prepare(bool silent) { m_bSilent = silent; }
  /// Empties the queue.
  virtual void ClearVideos();
  /// Queues a movie.
  virtual void AddVideo(const char* name, float duration, std::int32_t flag);
  /// Starts playing the queue.
  virtual void Start();
  /// Advances the playing movie by `seconds`.
  virtual void Update(float seconds);
  /// True once the started queue has played to its end or was stopped.
  virtual bool IsFinished() const { return m_bStopped || (m_bStarted && m_current >= m_queue.size()); }
  /// Stops the movie, at once for a fade time of 0, after fading out over
  /// `fadeSeconds` above 0; the queue empties and the manager is finished.
  virtual void StopVideo(float fadeSeconds);
  /// The playing movie's current frame and frame count into the outputs
  /// given; -1 each while no movie is shown.
  virtual void GetVideoProgress(std::int32_t* frame, std::int32_t* frameCount) const;

  /// Pauses the playing movie and stops drawing the logos layer
  /// (`paused`), or resumes both.
  virtual void SetPaused(bool paused) { m_bPaused = paused; }
  bool IsPaused() const { return m_bPaused; }

  const std::vector<Entry>& GetQueue() const { return m_queue; }
  Gui::Gui* GetGui() const { return m_pGui; }
  ZORLogic* GetLogic() const { return m_pLogic; }
  /// Whether the start plays no logo movies.
  bool IsSilent() const { return m_bSilent; }

 private:
  Gui::Gui* m_pGui;
  ZORLogic* m_pLogic;
  bool m_bSilent = false;
  bool m_bPaused = false;
  bool m_bStarted = false;
  bool m_bStopped = false;
  std::vector<Entry> m_queue;
  std::size_t m_current = 0;
  float m_elapsed = 0.0f;
};
