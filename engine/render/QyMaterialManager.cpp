/*
 * Registers the material manager's class, passing the current instance from Find.
 */
#include "engine/render/QyMaterialManager.h"

#include "engine/core/QyClassDesc.h"

QY_DEFINE_CLASS(QyMaterialManager, QyMaterialManagerBase, "QMAT", 240, Find())
