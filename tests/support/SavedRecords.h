#pragma once
// Helpers for tests of saved-field lists: write an object into a chunk of a
// save, read it back from an image, and look at a chunk's bytes.

#include <cstdint>
#include <string>
#include <vector>

#include "xq/maths/XQMatrix4s.h"

class XQSaveGame;
class XQSaveGameImage;
class XQSaveGameChunkHeader;
class XQSaveItems;

namespace savedrecords {

using Bytes = std::vector<std::uint8_t>;

/// Writes the object through the list into a new chunk; returns its number.
std::uint32_t Save(XQSaveGame& save, XQSaveItems& items, void* object, const char* ident,
                   std::uint32_t instance = 0);

/// Reads the object from the chunk with this identifier, instance and number
/// (0: any); the list's result, 6 when no chunk matches.
int Load(const XQSaveGameImage& image, XQSaveItems& items, void* object, const char* ident,
         std::uint32_t number, std::uint32_t instance = 0);

/// The chunk with this number, or null.
const XQSaveGameChunkHeader* Chunk(const XQSaveGameImage& image, std::uint32_t number);
/// The data bytes of the chunk with this number (empty when none).
Bytes Data(const XQSaveGameImage& image, std::uint32_t number);
/// The identifiers of the image's chunks, in number order.
std::vector<std::string> Idents(const XQSaveGameImage& image);

/// A matrix whose sixteen values count up from `base` in stored order, so
/// that a saved field shows which value landed where.
XQMatrix4s Numbered(float base);

std::uint32_t U32At(const Bytes& bytes, std::size_t offset);
float FloatAt(const Bytes& bytes, std::size_t offset);

}  // namespace savedrecords
