#include "engine/scene/QySgCameraHeader.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyCameraManager.h"

QY_DEFINE_CHUNK_HEADER_CLASS(QySgCameraHeader, QyChunkHeaderBase, "QCIH", 176, QyCameraManager::Find())
