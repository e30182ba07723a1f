#include "xq/audio/XQAudioManager.h"

#include "xq/util/XQFormat.h"

char XQAudioManager::ms_effectDirectory[kMaxDirectory] = {};
char XQAudioManager::ms_secondaryEffectDirectory[kMaxDirectory] = {};

void XQAudioManager::SetEffectDirectory(const char* directory) {
  XQFormat(ms_effectDirectory, sizeof ms_effectDirectory, "%s", directory);
}

void XQAudioManager::SetSecondaryEffectDirectory(const char* directory) {
  XQFormat(ms_secondaryEffectDirectory, sizeof ms_secondaryEffectDirectory, "%s", directory);
}
