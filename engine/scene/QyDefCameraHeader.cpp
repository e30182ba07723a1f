#include "engine/scene/QyDefCameraHeader.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyCameraManager.h"

QY_DEFINE_CHUNK_HEADER_CLASS(QyDefCameraHeader, QyChunkHeaderBase, "QCEH", 184, QyCameraManager::Find())
