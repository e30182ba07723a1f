#include "engine/scene/QyDefAreaHeader.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyAreaManager.h"

QY_DEFINE_CHUNK_HEADER_CLASS(QyDefAreaHeader, QyChunkHeaderBase, "QMAH", 232, QyAreaManager::Find())
