#include "engine/overlay/QyRosSgWindowNode.h"

QyRosSgWindowNode::QyRosSgWindowNode() {}
void QyRosSgWindowNode::RenderContents() {}
void QyRosSgWindowNode::OnMousePress(float, float) {}
void QyRosSgWindowNode::OnMouseDrag(float, float) {}
void QyRosSgWindowNode::OnMouseRelease(float, float) { m_uiDragMode = 0; }
bool QyRosSgWindowNode::IsShown() const { return (GetBaseFlags() & QY_BASEFLAG_ACTIVERENDER) != 0; }
void QyRosSgWindowNode::SetShown(bool shown) {
  SetBaseFlags(shown ? GetBaseFlags() | QY_BASEFLAG_ACTIVERENDER : GetBaseFlags() & ~QY_BASEFLAG_ACTIVERENDER);
}
bool QyRosSgWindowNode::IsHighlighted() const { return (GetBaseFlags() & QY_ROS_WINDOW_HIGHLIGHT) != 0; }
void QyRosSgWindowNode::SetHighlighted(bool on) {
  SetBaseFlags(on ? GetBaseFlags() | QY_ROS_WINDOW_HIGHLIGHT : GetBaseFlags() & ~QY_ROS_WINDOW_HIGHLIGHT);
}
void QyRosSgWindowNode::DrawBackground(std::uint32_t) {}
void QyRosSgWindowNode::DrawFrame() {}
void QyRosSgWindowNode::DrawRect(float, float, float, float, std::uint32_t, std::uint32_t) {}
