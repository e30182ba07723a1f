#pragma once
// The base of movie nodes: the node's settings and its playing state.

#include <cstdint>

#include "engine/core/QySgNode.h"
#include "engine/scene/QyMovieSettings.h"

class QyDefMovieNodeBase;

/// A movie node's state, kept in its copy of the settings (`QyMovieSettings`
/// flags): not opened → opened (bit 0) → playing (0x200) ↔ paused (0x4000,
/// playing stays set) → stopped (playing clear). While the movie manager is
/// disabled (`QyMovieManager::IsEnabled`), Play, Stop and Pause do nothing
/// and answer 0. This base has no player; `QySgMovieNode` adds it. It has
/// no class descriptor of its own. Main thread only.
class QySgMovieNodeBase : public QySgNode {
 public:
  void DebugRender() override {}
  void Render() override {}

  /// Marks the node opened; true when its definition names a movie.
  virtual int Open();
  /// Clears the playing bit and stop-triggers the definition's stop node;
  /// 1 (0 while disabled). (Named apart from the node action `Stop`.)
  virtual int StopMovie();
  /// Nothing here; whether the manager is enabled.
  virtual int Pause();
  /// Sets the playing bit and triggers the definition's start node, unless
  /// the node plays already; 1 (0 while disabled).
  virtual int Play();
  /// The playing bit.
  virtual int IsPlaying() { return (m_Settings.m_uiFlags & QY_MOVIE_PLAYING) != 0 ? 1 : 0; }

  QyMovieSettings& GetSettings() { return m_Settings; }
  const QyMovieSettings& GetSettings() const { return m_Settings; }

 protected:
  /// The definition as a movie definition, or null.
  QyDefMovieNodeBase* GetMovieDefinition() const;
  /// The node's own copy of the definition's settings, taken the first time
  /// it opens: the flag word takes the definition's, keeps the node's playing
  /// and paused bits and gains the opened bit.
  void TakeSettings();

 private:
  QyMovieSettings m_Settings;
};
