/*
 * Text calls become entries in two lists, one per call type, and nothing reaches the real drawing
 * code.
 */
#include "tests/support/RecordingROSManager.h"

float RecordingROSManager::DrawText2D(std::uint32_t colour, const QyVector3& position, std::int32_t alignment,
                                      const char* text, std::int32_t limit) {
  // Null text is stored as "", because building a std::string from null is undefined.
  texts.push_back({colour, position.x, position.y, position.z, alignment, text ? text : "", limit});
  return 0.0f;
}

void RecordingROSManager::DrawText3D(std::uint32_t colour, const QyVector3& point, std::int32_t alignment,
                                     const char* text) {
  texts3D.push_back({colour, point, alignment, text ? text : ""});
}
