#pragma once
// What the post effects share: edits of a material's render-state word and
// shader key, the colour bytes, and the deferred section through which an
// effect node does its work while its window is drawn.

#include <cstdint>

#include "engine/core/QyDefNode.h"
#include "engine/core/QyNodePtr.h"
#include "engine/draw/QyDefMaterialNode.h"
#include "engine/draw/QyDeferredSection.h"

class QyNodeBase;
class QySgWindowBaseNode;

/// Helpers of the post-effect nodes. Main thread only.
struct QyPostEffect {
  /// Writes one field of the material's render-state word.
  static void SetState(QyDefMaterialNode& material, QyMaterialStateField field, std::uint32_t value) {
    material.SetRenderStateWord(QY_MATERIAL_STATE_BITS[field].Write(material.GetRenderStateWord(), value));
  }
  /// Sets "ShaderEffectCode" (bits 1 to 11 of shader key word 0) to `code`,
  /// leaving bit 0 and bits 12 and up as they are.
  static void SetShaderCode(QyDefMaterialNode& material, std::uint32_t code) {
    std::uint32_t& word = material.GetKey().m_auiWords[0];
    word = (word & ~0xFFEu) | ((code << 1) & 0xFFEu);
  }
  /// Sets or clears bit 0 of shader key word 0.
  static void SetShaderListBit(QyDefMaterialNode& material, bool set) {
    std::uint32_t& word = material.GetKey().m_auiWords[0];
    word = set ? (word | 1u) : (word & ~1u);
  }

  /// A colour or alpha byte: `value` x `scale`, whole part, saturated to
  /// 0..255; NaN gives 0.
  static std::uint32_t Byte(float value, float scale);

  /// Appends a section whose after-draw object is `node` (a
  /// `QyAfterDrawObject`) to bucket `layer` of the current update window;
  /// nothing without one.
  static void Queue(QyNodeBase* node, std::uint32_t layer);
  /// The window being drawn, or null.
  static QySgWindowBaseNode* DrawWindow();
  /// Whether the window being drawn is a render-to-texture pass (base flag
  /// 0x20000), in which post effects do nothing.
  static bool InRenderToTexturePass();

  /// The shared blit material of the renderer, or null.
  static QyDefMaterialNode* BlitMaterial();
  /// The window manager's 2D extent (1000 x 1000 for the whole screen).
  static float ExtentWidth();
  static float ExtentHeight();
  /// The screen's width and height in pixels.
  static std::uint32_t ScreenWidth();
  static std::uint32_t ScreenHeight();
  /// `value` >> `level`; 0 for a level of 32 or more.
  static std::uint32_t Shifted(std::uint32_t value, std::uint32_t level) {
    return level < 32 ? value >> level : 0;
  }

  /// The material of the screen-copy strips: one empty stage, effect code 4,
  /// alpha blending without testing, blend row 2, no depth, shader parameter
  /// pair 10 and 1, neutral colours; named `name`. Null without a material
  /// manager.
  static QyNodePtr MakeStripMaterial(const char* name);
  /// The material of the full-screen passes drawn with the blit shader: one
  /// empty stage, effect code 4, alpha blending and testing, blend row 2, no
  /// depth writes, pixel constants 0 and 1 white. Null without a material
  /// manager.
  static QyNodePtr MakeBlendMaterial();
  /// Adds a triangle strip of `count` vertices (indices in order) in
  /// `material` to `layer` of the primitive manager; false when refused.
  static bool AddStrip(QyNodeBase* material, const struct QyPrimVertex* vertices, std::uint32_t count,
                       std::uint32_t layer);

  /// The instancing of an effect definition: a new `Node` through
  /// `QyDefNode::InitInstance`, returned in `out` with a reference.
  template <class Node>
  static void CreateInstanceOf(QyDefNode& definition, QyNodePtr& out, std::uint32_t uid, const char* name,
                               QySgNode* parent) {
    auto* node = new Node;
    QyNodePtr hold(node);
    definition.InitInstance(node, uid, name, parent);
    out = hold;
  }
};
