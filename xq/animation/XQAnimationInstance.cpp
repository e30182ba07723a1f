#include "xq/animation/XQAnimationInstance.h"

#include "xq/util/XQSaveGame.h"
#include "xq/util/XQSaveGameChunkWriter.h"
#include "xq/util/XQSaveItems.h"

std::uint32_t XQAnimationInstance::SaveToChunk(XQAnimationInstance* instance, XQSaveGame* saveGame,
                                               std::uint32_t instanceNumber) {
  XQSaveGameChunkWriter writer("ANIMINST", instanceNumber);
  instance->GetSaveItems().WriteToChunk(instance, XQSaveItemsWriteContext{saveGame, &writer});
  return saveGame->AddChunk(writer);
}
