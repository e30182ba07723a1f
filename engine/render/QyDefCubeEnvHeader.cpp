#include "engine/render/QyDefCubeEnvHeader.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyEntityManager.h"

QY_DEFINE_CHUNK_HEADER_CLASS(QyDefCubeEnvHeader, QyChunkHeaderBase, "QCVH", 240, QyEntityManager::Find())
