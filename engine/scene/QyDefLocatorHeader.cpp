#include "engine/scene/QyDefLocatorHeader.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyEntityManager.h"

QY_DEFINE_CHUNK_HEADER_CLASS(QyDefLocatorHeader, QyChunkHeaderBase, "QODH", 160, QyEntityManager::Find())
