#include "engine/render/QyDefReflectorHeader.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyEntityManager.h"

QY_DEFINE_CHUNK_HEADER_CLASS(QyDefReflectorHeader, QyChunkHeaderBase, "QRDH", 248, QyEntityManager::Find())
