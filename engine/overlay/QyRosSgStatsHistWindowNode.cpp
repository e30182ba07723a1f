#include "engine/overlay/QyRosSgStatsHistWindowNode.h"

void QyRosSgStatsHistWindowNode::Update() {}
void QyRosSgStatsHistWindowNode::RenderContents() {}
void QyRosSgStatsHistWindowNode::CountFrameRate(float) {}
std::uint32_t QyRosSgStatsHistWindowNode::BinOf(float) { return 0; }
void QyRosSgStatsHistWindowNode::DrawHistogram(const std::uint32_t*, float, std::uint32_t, std::uint32_t) {}
