#include "engine/audio/QyDefAudioHeader.h"

#include "engine/audio/QyAudioManager.h"
#include "engine/core/QyClassDesc.h"

QyClassDesc* QyDefAudioHeader::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefAudioHeader::RegisterClass() {
  StaticClassDesc()->RegisterChunkHeader("QyDefAudioHeader", QyChunkHeaderBase::StaticClassDesc(),
                                         QyClassId{QyMakeTag('Q', 'A', 'U', 'H')}, QyAudioManager::Find(),
                                         160, 88, new QyDefAudioHeader);
}
