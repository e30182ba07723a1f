#pragma once
// What a saved-field table writes an object into.

class XQSaveGame;
class XQSaveGameChunkWriter;

/// The save being written and the chunk writer of the object being saved
/// (its string table takes the object's texts).
struct XQSaveItemsWriteContext {
  XQSaveGame* m_saveGame = nullptr;
  XQSaveGameChunkWriter* m_writer = nullptr;
};
