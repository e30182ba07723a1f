#include "engine/overlay/QyRosSgTextureWindowNode.h"

void QyRosSgTextureWindowNode::RenderContents() {}
void QyRosSgTextureWindowNode::OnMousePress(float x, float y) { QyRosSgWindowNode::OnMousePress(x, y); }
void QyRosSgTextureWindowNode::OnSecondPress(float, float) {}
std::uint32_t QyRosSgTextureWindowNode::CountTextures() { return 0; }
