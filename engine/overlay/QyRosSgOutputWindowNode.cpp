#include "engine/overlay/QyRosSgOutputWindowNode.h"

void QyRosSgOutputWindowNode::Update() {}
void QyRosSgOutputWindowNode::RenderContents() {}
void QyRosSgOutputWindowNode::AddLine(const char*) {}
void QyRosSgOutputWindowNode::Scroll(float) {}
float QyRosSgOutputWindowNode::StartOffset(float, float) const { return 0.0f; }
