/*
 * Registers the 208-byte material chunk header with the material manager.
 */
#include "engine/render/QyDefMaterialHeader.h"

#include "engine/core/QyClassDesc.h"
#include "engine/render/QyMaterialManager.h"

QY_DEFINE_CHUNK_HEADER_CLASS(QyDefMaterialHeader, QyChunkHeaderBase, "QMDH", 208, QyMaterialManager::Find())
