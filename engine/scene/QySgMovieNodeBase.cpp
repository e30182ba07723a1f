/*
 * Keeps a movie node's state as flag bits in its settings and passes start and stop on to the
 * nodes its definition names. The bits change before the trigger calls, so a triggered node
 * already sees the new state.
 */
#include "engine/scene/QySgMovieNodeBase.h"

#include "engine/scene/QyDefMovieNode.h"
#include "engine/scene/QyMovieManager.h"

QyDefMovieNodeBase* QySgMovieNodeBase::GetMovieDefinition() const {
  return dynamic_cast<QyDefMovieNodeBase*>(GetDefinition());
}

void QySgMovieNodeBase::TakeSettings() {
  // The definition is read once; later changes to it do not reach an opened node.
  if ((m_Settings.m_uiFlags & QY_MOVIE_OPENED) != 0) return;
  constexpr std::uint32_t kState = QY_MOVIE_PLAYING | QY_MOVIE_PAUSED;
  const std::uint32_t state = m_Settings.m_uiFlags & kState;
  if (const QyDefMovieNodeBase* definition = GetMovieDefinition()) m_Settings = definition->GetSettings();
  // The definition's own playing and paused bits are masked out, while its other bits, such as
  // loop, come through.
  m_Settings.m_uiFlags = (m_Settings.m_uiFlags & ~kState) | state | QY_MOVIE_OPENED;
}

int QySgMovieNodeBase::Open() {
  m_Settings.m_uiFlags |= QY_MOVIE_OPENED;
  const auto* definition = dynamic_cast<const QyDefMovieNode*>(GetDefinition());
  return definition && !definition->GetMovieName().IsEmpty() ? 1 : 0;
}

int QySgMovieNodeBase::StopMovie() {
  if (!QyMovieManager::IsEnabled()) return 0;
  m_Settings.m_uiFlags &= ~static_cast<std::uint32_t>(QY_MOVIE_PLAYING);
  if (QyDefMovieNodeBase* definition = GetMovieDefinition()) {
    if (const QyNodePtr stopNode = definition->GetStopNode()) stopNode->StopTrigger();
  }
  return 1;
}

int QySgMovieNodeBase::Pause() {
  return QyMovieManager::IsEnabled() ? 1 : 0;
}

int QySgMovieNodeBase::Play() {
  if (!QyMovieManager::IsEnabled()) return 0;
  // Keeps a repeated Play from triggering the start node again; StopMovie clears the bit and so
  // allows it.
  if ((m_Settings.m_uiFlags & QY_MOVIE_PLAYING) != 0) return 1;
  m_Settings.m_uiFlags |= QY_MOVIE_PLAYING;
  if (QyDefMovieNodeBase* definition = GetMovieDefinition()) {
    if (const QyNodePtr startNode = definition->GetStartNode()) startNode->Trigger();
  }
  return 1;
}
