#include "engine/effects/QyDefFilterColour.h"

#include "engine/core/QyClassDesc.h"
#include "engine/effects/QySfxManager.h"

QyDefFilterColour::QyDefFilterColour() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefFilterColour* QyDefFilterColour::CreateNew() {
  return new QyDefFilterColour;
}

QyClassDesc* QyDefFilterColour::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefFilterColour::RegisterClass() {
  StaticClassDesc()->Register("QyDefFilterColour", QyDefNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'X', 'F', 'C')}, QySfxManager::Find(), 216, 184,
                              new QyDefFilterColour);
}
