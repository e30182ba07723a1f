#pragma once
// A scene debug view that records the diagnostics' text and answers a set
// pick ray and cursor.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/QySceneDebugView.h"

/// Records every line of text drawn; answers the pick ray and the cursor
/// the test sets (none until set). The line step is 12.
class RecordingSceneDebugView : public QySceneDebugView {
 public:
  struct Line {
    float x = 0.0f, y = 0.0f;
    std::uint32_t colour = 0;
    std::string text;
  };

  bool GetPickRay(QyVector3& origin, QyVector3& direction) override {
    if (!hasRay) return false;
    origin = rayOrigin;
    direction = rayDirection;
    return true;
  }
  bool GetCursor(float& y, std::uint32_t& state) override {
    if (!hasCursor) return false;
    y = cursorY;
    state = cursorState;
    return true;
  }
  void DrawText(float x, float y, std::uint32_t colour, const char* text) override {
    lines.push_back(Line{x, y, colour, text});
  }
  float GetLineStep() override { return 12.0f; }

  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const Line& line : lines) texts.push_back(line.text);
    return texts;
  }

  bool hasRay = false;
  QyVector3 rayOrigin, rayDirection;
  bool hasCursor = false;
  float cursorY = 0.0f;
  std::uint32_t cursorState = 0;
  std::vector<Line> lines;
};
