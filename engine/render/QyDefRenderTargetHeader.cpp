#include "engine/render/QyDefRenderTargetHeader.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyEntityManager.h"

QY_DEFINE_CHUNK_HEADER_CLASS(QyDefRenderTargetHeader, QyChunkHeaderBase, "QTDH", 240, QyEntityManager::Find())
