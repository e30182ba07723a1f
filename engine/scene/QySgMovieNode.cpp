/*
 * Picks a player by which movie file exists and passes the playback calls on to it. Play changes
 * the base's state first, opens the movie if the opened bit is clear, then resumes the player;
 * Update advances it and turns an answer of 0 into StopMovie. The player and the settings flags
 * carry the state between calls.
 */
#include "engine/scene/QySgMovieNode.h"

#include <cinttypes>
#include <cstdio>
#include <string>
#include <utility>

#include "engine/common/QyPlainName.h"
#include "engine/common/QyVector3.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyFileManager.h"
#include "engine/overlay/QyROSManager.h"
#include "engine/scene/PcAviMovie.h"
#include "engine/scene/PcBinkMovie.h"
#include "engine/scene/PcWmvMovie.h"
#include "engine/scene/QyDefMovieNode.h"
#include "engine/scene/QyMovieManager.h"

namespace {

std::unique_ptr<PcMovieImpl> MakeEnginePlayer(QyMovieFileKind kind) {
  switch (kind) {
    case QyMovieFileKind::Avi:
      return std::make_unique<PcAviMovie>();
    case QyMovieFileKind::Wmv:
      return std::make_unique<PcWmvMovie>();
    case QyMovieFileKind::Bink:
      return std::make_unique<PcBinkMovie>();
  }
  // Reached only by a value outside the three enumerators; Open treats a null player as a failure.
  return nullptr;
}

// A function-local static is built on first use, so the factory is ready however early a caller
// asks for it.
QyMoviePlayerFactory& PlayerFactory() {
  static QyMoviePlayerFactory factory = MakeEnginePlayer;
  return factory;
}

}  // namespace

QySgMovieNode::QySgMovieNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgMovieNode, QySgNode, "QMOS", 236, QyMovieManager::Find())

void QySgMovieNode::SetPlayerFactory(QyMoviePlayerFactory factory) {
  // Calling an empty std::function throws, so Open must always find a filled one here.
  PlayerFactory() = factory ? std::move(factory) : QyMoviePlayerFactory(MakeEnginePlayer);
}

void QySgMovieNode::OnRelease() {
  m_pPlayer.reset();
  QySgMovieNodeBase::OnRelease();
}

int QySgMovieNode::Open() {
  // Comes before the checks that can fail, so the opened bit is set even when Open returns 0. Play
  // tests that bit and does not search again after a failure.
  TakeSettings();
  const auto* definition = dynamic_cast<const QyDefMovieNode*>(GetDefinition());
  if (!definition || definition->GetMovieName().IsEmpty()) return 0;
  const char* name = definition->GetMovieName().GetText();
  // The name becomes part of a path: folders inside the data only.
  if (!QyIsPlainPath(name)) return 0;
  static constexpr std::pair<const char*, QyMovieFileKind> kFiles[] = {
      {".Avi", QyMovieFileKind::Avi}, {".Wmv", QyMovieFileKind::Wmv}, {".bik", QyMovieFileKind::Bink}};
  if (QyFileManager* files = QyFileManager::Find()) {
    // The first match ends the search: with One.Avi and One.bik both present, the Avi player is
    // made.
    for (const auto& [extension, kind] : kFiles) {
      const std::string path = std::string(name) + extension;
      if (files->FileExists(path.c_str())) {
        m_pPlayer = PlayerFactory()(kind);
        break;
      }
    }
  }
  if (!m_pPlayer) return 0;
  // The player gets the bare name, without the extension that was found.
  m_pPlayer->Open(GetSettings(), name);
  return 1;
}

int QySgMovieNode::StopMovie() {
  if (!QySgMovieNodeBase::StopMovie()) return 0;
  if (m_pPlayer) m_pPlayer->Rewind();
  return 1;
}

int QySgMovieNode::Pause() {
  if (!QyMovieManager::IsEnabled()) return 0;
  if (m_pPlayer) m_pPlayer->Pause();
  // The playing bit is left alone, so for a playing node the next Play skips the start node and
  // just resumes.
  GetSettings().m_uiFlags |= QY_MOVIE_PAUSED;
  return 1;
}

int QySgMovieNode::Play() {
  if (!QySgMovieNodeBase::Play()) return 0;
  // Cleared before Open, because TakeSettings carries the node's paused bit over into the settings
  // the player is opened with.
  GetSettings().m_uiFlags &= ~static_cast<std::uint32_t>(QY_MOVIE_PAUSED);
  if ((GetSettings().m_uiFlags & QY_MOVIE_OPENED) == 0 && !Open()) return 0;
  return m_pPlayer ? m_pPlayer->Resume() : 0;
}

void QySgMovieNode::Update() {
  // The playing and paused bits are not tested here; the player receives them with the settings.
  if (!QyMovieManager::IsEnabled() || !m_pPlayer) return;
  if (m_pPlayer->Update(GetSettings()) == 0) StopMovie();
}

QyNodePtr QySgMovieNode::GetTexture() const {
  return m_pPlayer ? m_pPlayer->GetTexture() : QyNodePtr();
}

void QySgMovieNode::GetUVRect(float rect[4]) const {
  if (m_pPlayer) {
    m_pPlayer->GetUVRect(rect);
    return;
  }
  rect[0] = 0.0f;
  rect[1] = 0.0f;
  rect[2] = 1.0f;
  rect[3] = 1.0f;
}

std::string QySgMovieNode::FormatStats(const QyMovieStats& stats) {
  // The frame that should be showing by now. At 30 frames a second, 1.5 seconds give 45, so frame
  // 43 prints a delta of -2.
  const float expected = stats.m_fFramesPerSecond * stats.m_fElapsed;
  char line[250];
  std::snprintf(line, sizeof line,
                "nt=%f fps=%f f#=%d lf# %d lf#-f#=%d (nf %f) (delta %f) (skip=%d) llt=%" PRId64,
                static_cast<double>(stats.m_fElapsed), static_cast<double>(stats.m_fFramesPerSecond),
                static_cast<int>(stats.m_uiCurrentFrame), static_cast<int>(stats.m_uiLastFrame),
                static_cast<int>(stats.m_uiLastFrame - stats.m_uiCurrentFrame), static_cast<double>(expected),
                static_cast<double>(static_cast<float>(stats.m_uiCurrentFrame) - expected),
                static_cast<int>(stats.m_uiSkipped), stats.m_iValue);
  return line;
}

void QySgMovieNode::DebugRender() {
  QyMovieStats stats;
  if (!m_pPlayer || !m_pPlayer->GetStats(stats)) return;
  if (QyROSManager* overlay = QyROSManager::Find())
    overlay->DrawText2D(0xFFFF00FFu, QyVector3{10.0f, 10.0f, 0.1f}, 0, FormatStats(stats).c_str(), -1);
}
