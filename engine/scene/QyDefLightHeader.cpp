#include "engine/scene/QyDefLightHeader.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyLightManager.h"

QY_DEFINE_CHUNK_HEADER_CLASS(QyDefLightHeader, QyChunkHeaderBase, "QLDH", 192, QyLightManager::Find())
