#pragma once
// The base of window nodes: a render target with the scene roots drawn into it.

#include <cstdint>

#include "engine/common/QyVector3.h"
#include "engine/core/QyNodePtr.h"
#include "engine/core/QyNodePtrArray.h"
#include "engine/core/QyRefArray.h"
#include "engine/core/QySgNode.h"

class QySgCameraNode;

/// Bits of a window's own flag word.
enum : std::uint32_t {
  QY_WINDOWFLAG_0x1 = 0x1,
  /// The window takes mouse presses (overlay routing).
  QY_WINDOWFLAG_ACCEPTS_MOUSE = 0x8,
  QY_WINDOWFLAG_0x10 = 0x10,
  /// Flags of a new window: 0x1 to 0x10.
  QY_WINDOWFLAG_DEFAULT = 0x1F,
};

/// A window node: a rectangle of the virtual screen into which its scene
/// roots are drawn through its camera, after clearing it to its clear
/// colour. So far it keeps the scene roots, the rectangle, the flag word, the
/// camera, the clear colour and its render list, and turns a screen point
/// into a world ray through its camera. Main thread only.
class QySgWindowBaseNode : public QySgNode {
 public:
  QySgWindowBaseNode() = default;

  /// Appends `root` to the scene roots; the list takes its own reference.
  /// Never fails (a null root is ignored).
  void AddSceneRoot(QySgNode* root);
  /// The scene roots, in the order they were added.
  const QyNodePtrArray& GetSceneRoots() const { return m_aSceneRoots; }

  /// The rectangle in virtual-screen units.
  float GetX() const { return m_fX; }
  float GetY() const { return m_fY; }
  float GetWidth() const { return m_fWidth; }
  float GetHeight() const { return m_fHeight; }
  void SetRect(float x, float y, float width, float height) {
    m_fX = x;
    m_fY = y;
    m_fWidth = width;
    m_fHeight = height;
  }
  /// True when (x, y) lies inside the rectangle, edges included.
  bool ContainsPoint(float x, float y) const {
    return x >= m_fX && x <= m_fX + m_fWidth && y >= m_fY && y <= m_fY + m_fHeight;
  }

  /// The window's flag word (`QY_WINDOWFLAG_...`).
  std::uint32_t GetWindowFlags() const { return m_uiWindowFlags; }
  void SetWindowFlags(std::uint32_t flags) { m_uiWindowFlags = flags; }

  /// The packed ARGB colour the window is cleared to.
  std::uint32_t GetClearColour() const { return m_uiClearColour; }
  void SetClearColour(std::uint32_t argb) { m_uiClearColour = argb; }

  /// The camera the window draws through (counted), or null.
  QySgCameraNode* GetCamera() const;
  void SetCamera(QySgCameraNode* camera);

  /// The nodes queued for this window's next drawing (each counted).
  QyRefArray& GetRenderList() { return m_aRenderList; }
  /// Drops what is queued for drawing: the render list releases its nodes.
  void ClearRenderLists() { m_aRenderList.ReleaseAll(); }

  /// The world ray through the virtual-screen point (x, y) of the whole
  /// screen as the window's camera sees it: from the camera's position along
  /// its z axis, bent by (x, y) over the field of view. A unit direction.
  /// False, with nothing written, without a camera.
  bool ScreenToWorldRay(float x, float y, QyVector3& origin, QyVector3& direction) const;

 private:
  QyNodePtrArray m_aSceneRoots{16};
  QyRefArray m_aRenderList;
  QyNodePtr m_ptrCamera;
  float m_fX = 0.0f;
  float m_fY = 0.0f;
  float m_fWidth = 1000.0f;
  float m_fHeight = 1000.0f;
  std::uint32_t m_uiWindowFlags = QY_WINDOWFLAG_DEFAULT;
  std::uint32_t m_uiClearColour = 0;
};
