#include "engine/render/QyDefProjectorHeader.h"

#include "engine/core/QyClassDesc.h"
#include "engine/render/QyProjectorManager.h"

QY_DEFINE_CHUNK_HEADER_CLASS(QyDefProjectorHeader, QyChunkHeaderBase, "QPDH", 240, QyProjectorManager::Find())
