#include "tests/support/SetImageBuilder.h"

#include <bit>
#include <cstring>

#include "xq/util/XQHashStr.h"

namespace {

void PutF32(std::vector<std::uint8_t>& image, std::size_t at, float value) {
  SetImageBuilder::PutU32(image, at, std::bit_cast<std::uint32_t>(value));
}

void PutText(std::vector<std::uint8_t>& image, std::size_t at, const std::string& text) {
  std::memcpy(image.data() + at, text.c_str(), text.size() + 1);
}

constexpr std::size_t kCountAt[5] = {4, 6, 10, 14, 18};
constexpr std::size_t kFirstAt[5] = {24, 26, 30, 34, 38};

}  // namespace

std::size_t SetImageBuilder::CountAt(std::uint32_t l) {
  return kCountAt[l];
}
std::size_t SetImageBuilder::FirstAt(std::uint32_t l) {
  return kFirstAt[l];
}

void SetImageBuilder::PutU16(std::vector<std::uint8_t>& image, std::size_t at, std::uint16_t value) {
  image[at] = static_cast<std::uint8_t>(value);
  image[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void SetImageBuilder::PutU32(std::vector<std::uint8_t>& image, std::size_t at, std::uint32_t value) {
  for (int b = 0; b < 4; ++b)
    image[at + static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(value >> (8 * b));
}

std::uint32_t SetImageBuilder::GetU32(const std::vector<std::uint8_t>& image, std::size_t at) {
  std::uint32_t value = 0;
  for (int b = 0; b < 4; ++b)
    value |= static_cast<std::uint32_t>(image[at + static_cast<std::size_t>(b)]) << (8 * b);
  return value;
}

std::vector<std::uint8_t> SetImageBuilder::Build() const {
  const std::size_t counts[5] = {logicVolumes.size(), cameraVolumes.size(), tags.size(), paths.size(),
                                 cameraAnimations.size()};
  std::size_t total = 0;
  for (std::size_t c : counts) total += c;
  std::vector<std::uint8_t> image(48 + 4 * total, 0);
  std::uint32_t entry = 0;
  for (std::uint32_t l = 0; l < 5; ++l) {
    PutU16(image, kCountAt[l], static_cast<std::uint16_t>(counts[l]));
    PutU16(image, kFirstAt[l], static_cast<std::uint16_t>(entry));
    entry += static_cast<std::uint32_t>(counts[l]);
  }
  entry = 0;
  // Appends a zeroed record of `size` bytes and enters its offset.
  auto add = [&](std::size_t size) {
    const std::size_t at = image.size();
    image.resize(at + size, 0);
    PutU32(image, TableEntryAt(entry++), static_cast<std::uint32_t>(at));
    return at;
  };
  for (const Volume& v : logicVolumes) {
    const std::size_t at = add(204);
    for (std::size_t i = 0; i < v.planes.size() && i < 24; ++i)
      PutU32(image, at + 4 * i, std::bit_cast<std::uint32_t>(v.planes[i]));
    PutU32(image, at + 196, v.flags);
    PutU32(image, at + 200, (v.name.empty() ? 0u : XQHashStr::Hash(v.name.c_str())));
  }
  for (const Volume& v : cameraVolumes) {
    const std::size_t at = add(212 + 4 * static_cast<std::size_t>(v.count));
    PutU32(image, at + 196, v.flags);
    PutU32(image, at + 204, v.count);
    PutU32(image, at + 208 + 4 * static_cast<std::size_t>(v.count),
           (v.name.empty() ? 0u : XQHashStr::Hash(v.name.c_str())));
  }
  for (const Tag& t : tags) {
    const std::size_t at = add(24 + t.name.size() + 1);
    const float values[6] = {t.x, t.y, t.z, t.pan, t.tilt, t.roll};
    for (std::size_t k = 0; k < 6; ++k) PutF32(image, at + 4 * k, values[k]);
    PutText(image, at + 24, t.name);
  }
  for (const Named& p : paths) {
    const std::size_t nameAt = 16 + 28 * static_cast<std::size_t>(p.count);
    const std::size_t at = add(nameAt + p.name.size() + 1);
    PutU32(image, at, p.count);
    PutText(image, at + nameAt, p.name);
  }
  for (const Named& a : cameraAnimations) {
    const std::size_t nameAt = 12 + 32 * static_cast<std::size_t>(a.count);
    const std::size_t at = add(nameAt + a.name.size() + 1);
    PutU16(image, at + 10, static_cast<std::uint16_t>(a.count));
    PutText(image, at + nameAt, a.name);
  }
  return image;
}

std::vector<float> SetImageBuilder::BoxPlanes(const float (&low)[3], const float (&high)[3]) {
  std::vector<float> planes;
  for (int axis = 0; axis < 3; ++axis) {
    float normal[3] = {0, 0, 0};
    // n . p + d <= 0 inside: p[axis] <= high, and -p[axis] <= -low.
    normal[axis] = 1;
    planes.insert(planes.end(), {normal[0], normal[1], normal[2], -high[axis]});
    normal[axis] = -1;
    planes.insert(planes.end(), {normal[0], normal[1], normal[2], low[axis]});
  }
  return planes;
}
