/*
 * Supplies the mouse's pick ray and draws lines of debug text for the physics dump. Each call
 * looks up the managers afresh, so a missing one makes the call fail or do nothing, or, for the
 * window manager in `DrawLines`, gives a default height.
 */
#include "engine/shell/QyPhysicsPickView.h"

#include "engine/input/QyInputManager.h"
#include "engine/input/QyMouse.h"
#include "engine/overlay/QyROSManager.h"
#include "engine/render/QySgWindowNode.h"
#include "engine/render/QyWindowManager.h"

QyPhysicsPickView& QyPhysicsPickView::Get() {
  static QyPhysicsPickView view;
  return view;
}

bool QyPhysicsPickView::GetPickRay(QyVector3& origin, QyVector3& direction) {
  QyInputManager* input = QyInputManager::Find();
  QyWindowManager* windows = QyWindowManager::Find();
  if (!input || !windows || input->GetMouseCount() == 0) return false;
  const auto* mouse = dynamic_cast<const QyMouse*>(input->GetMouseSlot(0));
  const QySgWindowNode* window = windows->GetCurrentWindow();
  if (!mouse || !window) return false;
  return window->ScreenToWorldRay(mouse->GetRawAxis(0), mouse->GetRawAxis(2), origin, direction);
}

void QyPhysicsPickView::DrawLines(const std::vector<std::string>& lines) {
  QyROSManager* overlay = QyROSManager::Find();
  if (!overlay) return;
  const QyRosTextMetrics& metrics = overlay->GetTextMetrics();
  const QyWindowManager* windows = QyWindowManager::Find();
  const float screenHeight = windows ? windows->GetVirtualScreenHeight() : 1000.0f;
  // With a cell height of 16 and a screen of 1000, the lines start at 840 and follow at 856, 872
  // and so on; an empty line still takes its step.
  float y = screenHeight - 10.0f * metrics.cellHeight;
  for (const std::string& line : lines) {
    if (!line.empty())
      overlay->DrawText2D(0x80808080u, QyVector3(metrics.cellWidth, y, 0.0f), 0, line.c_str(), -1);
    y += metrics.cellHeight;
  }
}
