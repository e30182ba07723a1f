#pragma once
// Builds material chunk headers ("QMDH") for data packages in tests.

#include <cstdint>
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
