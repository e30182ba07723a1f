/*
 * Supplies the registration that lets animator header chunks be recognised by tag.
 */
#include "engine/scene/QySgAnimatorHeader.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyAnimationManager.h"

QY_DEFINE_CHUNK_HEADER_CLASS(QySgAnimatorHeader, QyChunkHeaderBase, "QMAI", 88, QyAnimationManager::Find())
