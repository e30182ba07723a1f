#pragma once
// A window node with its own viewport on the virtual screen.

#include <cstdint>

#include "engine/render/QySgWindowBaseNode.h"

/// Window flags (`QySgWindowNode::GetWindowFlags`).
enum : std::uint32_t {
  QY_WINDOWFLAG_1 = 0x1,
  /// The window accepts mouse presses.
  QY_WINDOWFLAG_MOUSE = 0x8,
  QY_WINDOWFLAG_10 = 0x10,
};

/// A window node: draws into a viewport rectangle given in virtual-screen
/// units (x, y, width, height), so its contents are laid out in the whole
/// virtual screen and appear scaled into the rectangle. Its render operation
/// draws the contents (`RenderContents`). Main thread only.
class QySgWindowNode : public QySgWindowBaseNode {
 public:
  /// Rectangle (0, 0, 1000, 1000), window flags 0x1f.
  QySgWindowNode();

  QY_DECLARE_CLASS(QySgWindowNode);

  /// Draws the window: its contents.
  void Render() override { RenderContents(); }
  /// Readies the active camera for this window: in camera-aspect mode 1 its
  /// aspect ratio becomes (viewport height / width) x (target height /
  /// width), the target being the back buffer; then its update, and when it
  /// hangs in no tree, its world-matrix update as well. A viewport or target
  /// without area leaves the aspect alone.
  void Update() override;
  /// The window's own drawing, called by `Render`; the base draws nothing.
  virtual void RenderContents() {}

  float GetX() const { return m_fX; }
  float GetY() const { return m_fY; }
  float GetWidth() const { return m_fWidth; }
  float GetHeight() const { return m_fHeight; }
  void SetPosition(float x, float y) {
    m_fX = x;
    m_fY = y;
  }
  void SetSize(float width, float height) {
    m_fWidth = width;
    m_fHeight = height;
  }

  std::uint32_t GetWindowFlags() const { return m_uiWindowFlags; }
  void SetWindowFlags(std::uint32_t flags) { m_uiWindowFlags = flags; }

 private:
  float m_fX = 0.0f;
  float m_fY = 0.0f;
  float m_fWidth = 1000.0f;
  float m_fHeight = 1000.0f;
  std::uint32_t m_uiWindowFlags = 0x1f;
};
