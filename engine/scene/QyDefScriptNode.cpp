/*
 * Registers the script definition class with its one text attribute and makes script instances.
 * Each instance goes through the common set-up and then takes the definition's transform; the
 * script text is not passed to it here.
 */
#include "engine/scene/QyDefScriptNode.h"

#include "engine/core/QyAttribute.h"
#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyScriptManager.h"
#include "engine/scene/QySgScriptNode.h"

QyDefScriptNode::QyDefScriptNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefScriptNode, QyDefTransformNode, "QSPD", 272, QyScriptManager::Find())

void QyDefScriptNode::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_SCRIPT_ICON, QY_SCRIPT_ICON);
  // The attribute points at the member itself, and a null list still leaves the icons set.
  if (attributes) attributes->AddValue("Script", QY_DATATYPE_STRING, &m_strScript);
}

void QyDefScriptNode::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) {
  QyNodePtr made(new QySgScriptNode);
  auto* script = static_cast<QySgScriptNode*>(made.Get());
  InitInstance(script, uid, name, parent);
  InitInstanceTransform(script, GetChannelIndex());
  out = made;
}
