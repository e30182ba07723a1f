#pragma once
// The GUI's sizes: the game's mouse space, the window and the screen file's
// layout, with the ratios between them.

#include <cstdint>

#include "gui/Vector2.h"

namespace Gui {

/// Reference size (the game's mouse space), screen size (the window) and
/// layout size (the screen file's design), all 1024 x 768 at first, with
/// their ratios; a change of a size marks the system changed until the GUI
/// root has drawn. Ratio and changed queries are answered by the last system
/// of the override chain. Main thread only.
class CoordSystem {
 public:
  CoordSystem() = default;
  virtual ~CoordSystem() = default;

  /// Each setter stores a pair that differs from the stored one and
  /// recomputes the ratios; an equal pair changes nothing. A pair with a
  /// member not above 0 (a window or a layout of no size) is ignored and
  /// the last ratios stay: the answer is whether the pair was acceptable.
  bool SetReferenceSize(std::int32_t width, std::int32_t height);
  bool SetScreenSize(std::int32_t width, std::int32_t height);
  bool SetVirtualSize(std::int32_t width, std::int32_t height);

  /// Sizes, ratios and the changed flag of `other`; no override.
  void CopyFrom(const CoordSystem& other);

  std::int32_t GetReferenceWidth() const { return m_referenceWidth; }
  std::int32_t GetReferenceHeight() const { return m_referenceHeight; }
  std::int32_t GetScreenWidth() const { return m_screenWidth; }
  std::int32_t GetScreenHeight() const { return m_screenHeight; }
  std::int32_t GetLayoutWidth() const { return m_layoutWidth; }
  std::int32_t GetLayoutHeight() const { return m_layoutHeight; }

  /// Reference / layout of the chain's last system.
  Vector2 GetScale() const { return Last().m_referenceToLayout; }
  /// Layout / reference of the chain's last system.
  Vector2 GetLayoutToReference() const { return Last().m_layoutToReference; }
  /// Reference / screen and screen / reference of the chain's last system.
  Vector2 GetReferenceToScreen() const { return Last().m_referenceToScreen; }
  Vector2 GetScreenToReference() const { return Last().m_screenToReference; }
  /// The changed flag of the chain's last system.
  bool HasChanged() const { return Last().m_bChanged; }
  /// Clears this system's own changed flag.
  void ClearChanged() { m_bChanged = false; }

  void SetOverride(CoordSystem* system) { m_pOverride = system; }
  CoordSystem* GetOverride() const { return m_pOverride; }

 private:
  void Recompute();
  const CoordSystem& Last() const;

  std::int32_t m_referenceWidth = 1024;
  std::int32_t m_referenceHeight = 768;
  std::int32_t m_screenWidth = 1024;
  std::int32_t m_screenHeight = 768;
  std::int32_t m_layoutWidth = 1024;
  std::int32_t m_layoutHeight = 768;
  bool m_bChanged = true;
  Vector2 m_referenceToLayout{1.0f, 1.0f};
  Vector2 m_layoutToReference{1.0f, 1.0f};
  Vector2 m_referenceToScreen{1.0f, 1.0f};
  Vector2 m_screenToReference{1.0f, 1.0f};
  CoordSystem* m_pOverride = nullptr;
};

}  // namespace Gui
