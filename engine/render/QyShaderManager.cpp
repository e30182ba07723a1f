/*
 * The first live instance claims the static pointer, and only its own destructor clears it.
 */
#include "engine/render/QyShaderManager.h"

QyShaderManager* QyShaderManager::ms_pInstance = nullptr;

QyShaderManager::QyShaderManager() {
  if (!ms_pInstance) ms_pInstance = this;
}

QyShaderManager::~QyShaderManager() {
  if (ms_pInstance == this) ms_pInstance = nullptr;
}
