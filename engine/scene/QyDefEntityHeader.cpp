#include "engine/scene/QyDefEntityHeader.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyEntityManager.h"

QY_DEFINE_CHUNK_HEADER_CLASS(QyDefEntityHeader, QyChunkHeaderBase, "QEDH", 240, QyEntityManager::Find())
