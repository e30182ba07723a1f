#pragma once
// The blit manager's device-independent half: its two materials and the
// ping-pong passes.

#include <cstdint>

#include "engine/common/QyVector3.h"
#include "engine/core/QyManagerBase.h"
#include "engine/core/QyNodePtr.h"

class QyDefMaterialNode;

/// A rectangle of the virtual screen (1000 x 1000 units).
struct QyBlitRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
};

/// Draws screen-aligned rectangles in the renderer's 1000 x 1000 virtual
/// screen: fills a target, copies or blends one render-target texture into
/// another, grabs the picture drawn so far into a texture. Owns the blit and
/// copy materials (made by Init) and runs the ping-pong passes; the drawing
/// operations are the device implementation's (`QyBlitManager`).
///
/// One static object, made by the engine's bootstrap; the first one made is
/// the one `Find` answers. Its Init names it "QyBlitManager". Main thread
/// only.
class QyBlitManagerBase : public QyManagerBase {
 public:
  /// Blend rows of the ping-pong passes: a plain copy, then a blend.
  static constexpr std::uint32_t COPY_BLEND_ROW = 1;
  static constexpr std::uint32_t ALPHA_BLEND_ROW = 2;
  /// Colours of the two passes (packed ARGB): grey, and grey at alpha 32.
  static constexpr std::uint32_t PING_COLOUR = 0x80808080u;
  static constexpr std::uint32_t PONG_COLOUR = 0x20808080u;

  QyBlitManagerBase();
  ~QyBlitManagerBase() override;

  /// The blit manager, or null.
  static QyBlitManagerBase* Find() { return ms_pInstance; }

  /// Names the manager and makes the two materials (through the material
  /// manager when there is one); 1.
  int Init() override;
  /// Lets both materials go (detached from the material manager's list).
  void Shutdown() override;

  /// Fills `target` (a render-target texture definition) through colour
  /// write mask `mask`; 0 without a target, else 1.
  virtual int BlitToTarget(QyNodeBase* target, std::uint32_t mask, std::uint32_t colour) = 0;
  /// Fills the bound target with `colour` through colour write mask `mask`
  /// (red 1, green 2, blue 4, alpha 8).
  virtual void FillTarget(std::uint32_t mask, std::uint32_t colour) = 0;
  /// Draws the rectangle at `position` with `source` on stage 0 of the blit
  /// material, blended by `blendRow`, into `target` (cleared to opaque black
  /// first with `clear`) or, without one, into the bound target.
  virtual void DrawWithMaterial(QyNodeBase* source, QyNodeBase* target, std::uint32_t blendRow,
                                std::uint32_t colour, const QyVector3& position, float width, float height,
                                bool clear) = 0;
  /// Two triangles over the rectangle from (x, y) to (x + width, y + height)
  /// at depth z, in `colour`, texture coordinates (0, 0) to (1, 1).
  virtual void DrawScreenRect(std::uint32_t colour, const QyVector3& position, float width, float height) = 0;
  /// Copies the picture drawn so far into `target`; 0 without a target.
  virtual int GrabScreen(QyNodeBase* target) = 0;
  /// Copies `source` (its `sourceRect`, or all of it) onto `target` (its
  /// `targetRect`, or all of it) with the copy material, tinted by `colour`.
  virtual void BlitTexture(QyNodeBase* source, QyNodeBase* target, const QyBlitRect* sourceRect,
                           const QyBlitRect* targetRect, std::uint32_t colour) = 0;
  /// `passes` times: copies A into B shifted by B's half texel, then blends
  /// B back over A at 32/255, which softens A. Nothing when either texture
  /// is missing (the passes would draw into whatever target is bound).
  virtual void PingPongPasses(QyNodeBase* a, QyNodeBase* b, std::uint32_t passes);

  QyDefMaterialNode* GetBlitMaterial() const;
  QyDefMaterialNode* GetCopyMaterial() const;

 protected:
  QyNodePtr m_pBlitMaterial;
  QyNodePtr m_pCopyMaterial;

 private:
  static QyBlitManagerBase* ms_pInstance;
};
