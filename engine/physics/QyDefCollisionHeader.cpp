#include "engine/physics/QyDefCollisionHeader.h"

#include "engine/core/QyClassDesc.h"
#include "engine/physics/QyPhysicsManager.h"

QY_DEFINE_CHUNK_HEADER_CLASS(QyDefCollisionHeader, QyChunkHeaderBase, "QCDH", 96, QyPhysicsManager::Find())
