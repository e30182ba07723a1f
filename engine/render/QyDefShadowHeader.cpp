#include "engine/render/QyDefShadowHeader.h"

#include "engine/core/QyClassDesc.h"
#include "engine/render/QyShadowManager.h"

QY_DEFINE_CHUNK_HEADER_CLASS(QyDefShadowHeader, QyChunkHeaderBase, "QSHH", 240, QyShadowManager::Find())
