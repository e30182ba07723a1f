/*
 * Draws a locator's debug view from its world matrix: a text label just above the position, then
 * the axes. Both share one colour. The text target and the axis drawer are looked up on every
 * call, and either is skipped when its Find returns null.
 */
#include "engine/scene/QySgLocatorNode.h"

#include <cstdio>

#include "engine/core/QyClassDesc.h"
#include "engine/core/QyDebugDraw.h"
#include "engine/core/QyDebugTextTarget.h"
#include "engine/scene/QyDefLocatorNode.h"
#include "engine/scene/QyEntityOwner.h"

namespace {

constexpr std::uint32_t kLocatorLabelColour = 0x4F7F5F5F;
constexpr float kLocatorAxisLength = 0.2f;

}  // namespace

QySgLocatorNode::QySgLocatorNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgLocatorNode, QySgTransformNode, "QOIN", 516, QyEntityOwner::Find())

void QySgLocatorNode::RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_LOCATOR_ICON, QY_LOCATOR_ICON);
}

void QySgLocatorNode::DebugRender() {
  const QyMatrix44& world = GetWorldMatrix();
  if (QyDebugTextTarget* overlay = QyDebugTextTarget::Find()) {
    const char* name = GetName();
    if (name) {
      // Every separator moves the start past itself, so the last one wins: "a/b|c" becomes "c". A
      // null name becomes "NoName", but one that ends in a separator prints as "()".
      for (const char* p = name; *p; ++p) {
        if (*p == '|' || *p == '\\' || *p == '/') name = p + 1;
      }
    }
    // The label prints this raised y, so a locator at y = 1 shows 1.01.
    const QyVector3 position(world.m[3][0], world.m[3][1] + 0.01f, world.m[3][2]);
    char label[512];
    std::snprintf(label, sizeof label, "(%s), %2.2f, %2.2f, %2.2f", name ? name : "NoName",
                  static_cast<double>(position.x), static_cast<double>(position.y),
                  static_cast<double>(position.z));
    overlay->DrawText3D(kLocatorLabelColour, position, 0, label);
  }
  if (QyDebugDraw* debug = QyDebugDraw::Find())
    debug->DrawAxes(world, kLocatorAxisLength, 0, QyRGBA(kLocatorLabelColour));
}
