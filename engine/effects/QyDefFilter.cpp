/*
 * Registers the filter definition class, offers its colour presets in the editor menu by their
 * class tag, and creates the runtime filter node.
 */
#include "engine/effects/QyDefFilter.h"

#include "engine/core/QyClassDesc.h"
#include "engine/core/QyClassId.h"
#include "engine/core/QyEditorMenu.h"
#include "engine/effects/QySfxManager.h"
#include "engine/effects/QySgFilter.h"

QyDefFilter::QyDefFilter() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefFilter, QyDefNode, "QXFD", 184, QySfxManager::Find())

void QyDefFilter::RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* menu) {
  if (menu) menu->AddItem(QyEditorMenuItemDesc{"Add FilterColour", true, 1, 1, QyMakeTag("QXFC"), nullptr});
}

void QyDefFilter::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) {
  auto* node = new QySgFilter;
  QyNodePtr hold(node);
  InitInstance(node, uid, name, parent);
  // Clears just the Enabled bit and keeps the node's other flags. It runs after InitInstance so
  // that the initialisation cannot undo it.
  if ((GetBaseFlags() & QY_BASEFLAG_ACTIVERENDER) != 0) {
    node->SetBaseFlags(node->GetBaseFlags() & ~static_cast<std::uint32_t>(QY_BASEFLAG_ENABLED));
  }
  out = hold;
}
