/*
 * Registers the movie definition class and gives each new object that class's identity.
 */
#include "engine/scene/QyDefMovieNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyMovieManager.h"

QyDefMovieNode::QyDefMovieNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefMovieNode, QyDefMovieNodeBase, "QMOD", 232, QyMovieManager::Find())
