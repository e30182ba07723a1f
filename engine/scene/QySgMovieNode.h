#pragma once
// The runtime movie node: finds its movie file, makes the player that fits
// it and drives it.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/QyNodePtr.h"
#include "engine/scene/PcMovieImpl.h"
#include "engine/scene/QySgMovieNodeBase.h"

/// The kinds of movie file, in the order a movie node tries their
/// extensions: ".Avi", ".Wmv", ".bik".
enum class QyMovieFileKind { Avi, Wmv, Bink };

/// Makes the player for a kind of file.
using QyMoviePlayerFactory = std::function<std::unique_ptr<PcMovieImpl>(QyMovieFileKind kind)>;

/// A movie node. Its definition (`QyDefMovieNode`) names the movie; Open
/// finds the file through the file manager (packs, then loose files) and
/// makes its player (`PcAviMovie`, `PcWmvMovie`, `PcBinkMovie`), which it
/// owns. The node exposes the player's texture and UV rectangle; its user
/// draws them. Play, Pause and StopMovie drive the player; every update advances
/// it and stops the node when a movie that does not loop has ended. While
/// the movie manager is disabled the node keeps its state and its player
/// does not advance. Main thread only.
class QySgMovieNode : public QySgMovieNodeBase {
 public:
  QySgMovieNode();

  QY_DECLARE_CLASS(QySgMovieNode);

  /// Destroys the player, then the base.
  void OnRelease() override;
  /// The player's statistics as one line of text (`FormatStats`) on the
  /// overlay at (10, 10, 0.1) in 0xFFFF00FF; nothing when it has none.
  void DebugRender() override;
  void Render() override {}
  /// With the manager enabled and a player: the player's Update with the
  /// node's settings; an answer of 0 (a movie that does not loop ended)
  /// stops the node.
  void Update() override;

  /// Takes the definition's settings the first time; fails (0) when the
  /// definition names no movie or a name that is not a plain name (no
  /// separator, no "..", not absolute). Tries name + ".Avi", ".Wmv", ".bik"
  /// (`QyFileManager::FileExists`); the first found makes a new player in
  /// place of any earlier one. Without a file and without an earlier player
  /// it fails; otherwise the player opens the movie and Open answers 1,
  /// whether or not the player managed to.
  int Open() override;
  /// The base's StopMovie, then the player rewinds; 1 (0 while disabled).
  int StopMovie() override;
  /// The player pauses and the paused bit is set; 1 (0 while disabled).
  int Pause() override;
  /// The base's Play; then the paused bit is cleared, the movie opened if
  /// it is not yet, and the player resumed: its answer (0 without a player,
  /// while disabled or when opening fails).
  int Play() override;

  /// The player's texture (counted), or none without a player.
  QyNodePtr GetTexture() const;
  /// The player's UV rectangle, or (0, 0, 1, 1) without a player.
  void GetUVRect(float rect[4]) const;
  /// The player, or null.
  PcMovieImpl* GetPlayer() const { return m_pPlayer.get(); }

  /// The debug line of a player's statistics, cut at 249 characters.
  static std::string FormatStats(const QyMovieStats& stats);

  /// Replaces the maker of players (tests); an empty factory restores the
  /// engine's players.
  static void SetPlayerFactory(QyMoviePlayerFactory factory);

 private:
  std::unique_ptr<PcMovieImpl> m_pPlayer;
};
