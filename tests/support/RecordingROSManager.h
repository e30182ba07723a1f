#pragma once
// The overlay manager with its text drawing recorded, for tests of the code
// that draws debug text.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/overlay/QyROSManager.h"

/// Records every `DrawText2D` and `DrawText3D` call instead of drawing;
/// `DrawText2D` returns 0.
class RecordingROSManager : public QyROSManager {
 public:
  /// One call of `DrawText2D`.
  struct Text2D {
    std::uint32_t colour;
    float x;
    float y;
    float depth;
    std::int32_t alignment;
    std::string text;
    std::int32_t limit;
  };

  float DrawText2D(std::uint32_t colour, const QyVector3& position, std::int32_t alignment, const char* text,
                   std::int32_t limit) override;

  /// One call of `DrawText3D`.
  struct Text3D {
    std::uint32_t colour;
    QyVector3 point;
    std::int32_t alignment;
    std::string text;
  };

  void DrawText3D(std::uint32_t colour, const QyVector3& point, std::int32_t alignment,
                  const char* text) override;

  std::vector<Text2D> texts;
  std::vector<Text3D> texts3D;
};
