#include "game/app/ZORLoadingThread.h"

void ZORLoadingThread::Render(bool shown, float frameTime) {
  m_bDrawnShown = shown;
  m_frameTime = frameTime;
}
