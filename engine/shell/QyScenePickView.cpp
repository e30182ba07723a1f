/*
 * Feeds the scene diagnostics from the first mouse and the overlay. The ray comes from the physics
 * view, so both diagnostics pick along the same one. The input and overlay managers are looked up
 * on each call, and a missing mouse or overlay is answered by false, no drawing or a default step.
 */
#include "engine/shell/QyScenePickView.h"

#include "engine/input/QyInputManager.h"
#include "engine/input/QyMouse.h"
#include "engine/overlay/QyROSManager.h"
#include "engine/shell/QyPhysicsPickView.h"

// `GetCursor` hands on the mouse's button bits unchanged, so this equality is what makes the
// middle button select.
static_assert(QY_MOUSE_MIDDLE == QY_SCENE_CURSOR_SELECT, "the listing selects with the middle button");

QyScenePickView& QyScenePickView::Get() {
  static QyScenePickView view;
  return view;
}

bool QyScenePickView::GetPickRay(QyVector3& origin, QyVector3& direction) {
  return QyPhysicsPickView::Get().GetPickRay(origin, direction);
}

bool QyScenePickView::GetCursor(float& y, std::uint32_t& state) {
  QyInputManager* input = QyInputManager::Find();
  if (!input || input->GetMouseCount() == 0) return false;
  const auto* mouse = dynamic_cast<const QyMouse*>(input->GetMouseSlot(0));
  if (!mouse) return false;
  y = mouse->GetRawAxis(2);
  state = mouse->GetButtons();
  return true;
}

void QyScenePickView::DrawText(float x, float y, std::uint32_t colour, const char* text) {
  if (QyROSManager* overlay = QyROSManager::Find())
    overlay->DrawText2D(colour, QyVector3(x, y, 0.0f), 0, text, -1);
}

float QyScenePickView::GetLineStep() {
  const QyROSManager* overlay = QyROSManager::Find();
  return overlay ? overlay->GetTextMetrics().cellHeight : 16.0f;
}
