#include "engine/overlay/QyRosSgStatsWindowNode.h"

void QyRosSgStatsWindowNode::Update() {}
void QyRosSgStatsWindowNode::RenderContents() {}
std::int32_t QyRosSgStatsWindowNode::GetFramesPerSecond() const { return 0; }
