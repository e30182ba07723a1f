#include "engine/audio/QyDefAudioHeader.h"

#include "engine/audio/QyAudioManager.h"
#include "engine/core/QyClassDesc.h"

QY_DEFINE_CHUNK_HEADER_CLASS(QyDefAudioHeader, QyChunkHeaderBase, "QAUH", 160, QyAudioManager::Find())
