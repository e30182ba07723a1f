#include "engine/scene/QyDefAnimHeader.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyAnimationManager.h"

QY_DEFINE_CHUNK_HEADER_CLASS(QyDefAnimHeader, QyChunkHeaderBase, "QADH", 120, QyAnimationManager::Find())
