/*
 * Defines the class descriptor for the texture chunk header.
 */
#include "engine/render/QyResTextureHeader.h"

#include "engine/core/QyClassDesc.h"
#include "engine/render/QyTextureManager.h"

QY_DEFINE_CHUNK_HEADER_CLASS(QyResTextureHeader, QyChunkHeaderBase, "QMTH", 88, QyTextureManager::Find())
