/*
 * Keeps the single ramp manager instance, fills its class list and builds the editor menu through
 * which ramp nodes are added. The menu and the class list are separate tables: the menu names node
 * classes by four-letter tag, while Init lists class descriptors. A new node type that users can
 * add therefore needs an entry in both.
 */
#include "engine/scene/QyRampManager.h"

#include "engine/core/QyClassDesc.h"
#include "engine/core/QyEditorMenu.h"
#include "engine/scene/QyDefRamp.h"
#include "engine/scene/QyDefRampLinear.h"
#include "engine/scene/QyDefRampMultiPointBezier1D.h"
#include "engine/scene/QyDefRampMultiPointLinear.h"
#include "engine/scene/QyDefRampRandom.h"
#include "engine/scene/QyDefRampSinWave.h"
#include "engine/scene/QyDefSetAttr.h"
#include "engine/scene/QyRampMultiPointBezier2D.h"
#include "engine/scene/QySgRamp.h"
#include "engine/scene/QySgRampRandom.h"
#include "engine/scene/QySgSetAttr.h"

QyRampManager* QyRampManager::ms_pInstance = nullptr;

QyRampManager::QyRampManager() {
  // A later instance leaves the pointer alone, so the first manager stays the registered one while
  // it lives.
  if (!ms_pInstance) ms_pInstance = this;
}

QyRampManager::~QyRampManager() {
  // Only the registered instance clears the pointer; destroying another one must not unregister
  // it. A surviving second manager is not promoted.
  if (ms_pInstance == this) ms_pInstance = nullptr;
}

QY_DEFINE_MANAGER_CLASS(QyRampManager, QyManagerBase, "QRRM", 160)

void QyRampManager::RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* menu) {
  // Set before the menu check, so a call without a menu still gives the class its icons.
  StaticClassDesc()->SetIcons(QY_RAMP_ICON, QY_RAMP_ICON);
  if (!menu) return;
  // Every entry shares the same message settings and differs only in label and tag; the tag
  // travels as the message's parameter.
  auto add = [](QyEditorMenuItem* submenu, const char* label, std::uint32_t tag) {
    submenu->AddItem(QyEditorMenuItemDesc{label, true, 1, 1, tag, 0});
  };
  QyEditorMenuItem* fixed = menu->AddItem(QyEditorMenuItemDesc{"Fixed Function Ramps"});
  add(fixed, "Add Linear Ramp", QyMakeTag('Q', 'R', 'L', 'L'));
  add(fixed, "Add Sin-Wave Ramp", QyMakeTag('Q', 'R', 'S', 'W'));
  add(fixed, "Add Random Ramp", QyMakeTag('Q', 'R', 'R', 'N'));
  QyEditorMenuItem* user = menu->AddItem(QyEditorMenuItemDesc{"User Set Function Ramps"});
  add(user, "Add MultiPoint Ramp", QyMakeTag('Q', 'R', 'M', 'L'));
  add(user, "Add MultiPoint Bezier1D Ramp", QyMakeTag('Q', 'R', 'B', 'O'));
  // The tag has to match the one in the node's class definition, here "QRBT" for
  // QyRampMultiPointBezier2D.
  add(user, "Add MultiPoint Bezier2D Ramp", QyMakeTag('Q', 'R', 'B', 'T'));
  QyEditorMenuItem* other = menu->AddItem(QyEditorMenuItemDesc{"Other Value Setting Nodes"});
  add(other, "Add SetAttrNode ", QyMakeTag('Q', 'R', 'S', 'A'));
}

int QyRampManager::Init() {
  SetName("QyRampManager");
  SetClassIdentity(QyRampManager::StaticClassDesc()->GetClassId());
  QyArray<QyClassDesc*>& classes = GetClasses();
  // The order is fixed by the unit test. QyDefRamp comes ahead of the classes built on it, such as
  // QyRampMultiPointBezier2D.
  classes.Add(QyDefRamp::StaticClassDesc());
  classes.Add(QySgRamp::StaticClassDesc());
  classes.Add(QyDefRampLinear::StaticClassDesc());
  classes.Add(QyDefRampSinWave::StaticClassDesc());
  classes.Add(QyDefRampRandom::StaticClassDesc());
  classes.Add(QySgRampRandom::StaticClassDesc());
  classes.Add(QyDefRampMultiPointLinear::StaticClassDesc());
  classes.Add(QyDefRampMultiPointBezier1D::StaticClassDesc());
  classes.Add(QyRampMultiPointBezier2D::StaticClassDesc());
  classes.Add(QyDefSetAttr::StaticClassDesc());
  classes.Add(QySgSetAttr::StaticClassDesc());
  return 1;
}
