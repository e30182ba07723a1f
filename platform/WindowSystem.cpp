/*
 * Grows a client rectangle by the frame its style calls for, then raises the top for the title and
 * menu bars.
 */
#include "platform/WindowSystem.h"

#include "platform/Messages.h"

namespace platform {

Rect WindowSystem::AdjustWindowRect(const Rect& client, uint32_t style, bool hasMenu) const {
  const FrameMetrics metrics = GetFrameMetrics();
  int32_t frameX = 0;
  int32_t frameY = 0;
  if ((style & WS_THICKFRAME) != 0) {
    frameX = metrics.sizingFrameX;
    frameY = metrics.sizingFrameY;
  } else if ((style & WS_BORDER) != 0) {
    frameX = metrics.fixedFrameX;
    frameY = metrics.fixedFrameY;
  }
  Rect rect{client.left - frameX, client.top - frameY, client.right + frameX, client.bottom + frameY};
  // WS_CAPTION includes the WS_BORDER bit, so the whole mask is compared: a bordered popup gets no
  // title bar.
  if ((style & WS_CAPTION) == WS_CAPTION) rect.top -= metrics.captionHeight;
  if (hasMenu) rect.top -= metrics.menuHeight;
  return rect;
}

}  // namespace platform
