/*
 * Registers the movie chunk header class, which relies on its base for loading.
 */
#include "engine/scene/QyDefMovieHeader.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyMovieManager.h"

QY_DEFINE_CHUNK_HEADER_CLASS(QyDefMovieHeader, QyChunkHeaderBase, "QMOH", 88, QyMovieManager::Find())
