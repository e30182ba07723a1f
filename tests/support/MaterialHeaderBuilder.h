#pragma once
// Builds material chunk headers ("QMDH") for data packages in tests, and the
// texture chunks ("QMTH" with their "QMTR" images) that materials name.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/common/QyVector4.h"
#include "tests/support/DataPackageBuilder.h"

/// A material chunk named "Mat|stone" (instance size 208): key word 0
/// `word0`, state word 0x841C69, constant alpha 0.75, specular power 32,
/// gloss 0.5, multiplier `mul`, first shading parameter 1.0, and one stage
/// record (flags, chunk index) per entry of `stages` in an array the slot at
/// 200 names; `stored` is the record count the header states.
DataPackageBuilder::Chunk MaterialChunk(std::uint32_t word0, const QyVector4& mul,
                                        const std::vector<std::pair<std::uint32_t, std::int32_t>>& stages,
                                        std::uint32_t stored);

// --- Texture chunks -----------------------------------------------------------------------------

/// A stored texture image ("QMTR", instance size 192): `width` x `height`,
/// `levels` mip levels (0 means 1), resource flags `flags` (pixel-format key
/// in the low bits), `frames` flipbook frames in frame mode `mode`, sampler
/// word 0x1C528, and `pixels` bytes of pixel data (byte i holds i * 7)
/// after the texture part, named by the slot at 96; without bytes that slot
/// stays null.
std::vector<std::uint8_t> TextureImage(std::uint16_t width, std::uint16_t height, std::uint16_t levels,
                                       std::uint32_t flags, std::uint32_t pixels, std::uint16_t frames = 0,
                                       std::uint16_t mode = 0);

/// The chunk header of a texture ("QMTH", 88 bytes) named `name`, with
/// `secondName` as its second text, whose resource is `image` (empty: no
/// resource).
DataPackageBuilder::Chunk TextureChunk(const std::string& name, const std::optional<std::string>& secondName,
                                       std::vector<std::uint8_t> image);
