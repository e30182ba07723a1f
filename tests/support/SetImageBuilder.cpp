/*
 * Assembles a binary set image from plain lists: a 48-byte header, one table of record offsets
 * shared by nine lists, then the records. Build sizes the table first and appends records list by
 * list, so its loops must keep the order of its counts array, or the header would point at records
 * of another kind. The Put functions overwrite bytes that must already exist; growing the image is
 * left to Build and CameraTrack. CameraTrack makes a separate image, and BoxPlanes prepares plane
 * values for a volume.
 */
#include "tests/support/SetImageBuilder.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "xq/util/XQHashStr.h"

namespace {

void PutImageF32(std::vector<std::uint8_t>& image, std::size_t at, float value) {
  SetImageBuilder::PutU32(image, at, std::bit_cast<std::uint32_t>(value));
}

void PutTerminatedText(std::vector<std::uint8_t>& image, std::size_t at, const std::string& text) {
  // Copies the terminator too, so the record must have been sized for one byte more than the text.
  std::memcpy(image.data() + at, text.c_str(), text.size() + 1);
}

constexpr std::size_t kLists = 9;
// Indexed by list in the order of Build's counts, which is not the header's order: sectors are
// list 5 but their count lies at 8.
constexpr std::size_t kCountAt[kLists] = {4, 6, 10, 14, 18, 8, 12, 16, 20};
// Each offset is 20 past the matching count offset, such as 4 and 24.
constexpr std::size_t kFirstAt[kLists] = {24, 26, 30, 34, 38, 28, 32, 36, 40};
// Per camera type: the field offsets of bits 0, 1, 2 (0 for none) and the
// record's size.
constexpr std::uint32_t kCameraFields[7][4] = {{0, 0, 0, 20},   {0, 20, 0, 32}, {0, 0, 0, 20},
                                               {32, 20, 0, 40}, {20, 0, 0, 28}, {0, 0, 20, 52},
                                               {20, 0, 28, 60}};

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

// Each byte is widened before the shift, so the top one can move up 24 bits without overflowing a
// signed int.
std::uint32_t SetImageBuilder::GetU32(const std::vector<std::uint8_t>& image, std::size_t at) {
  std::uint32_t value = 0;
  for (int b = 0; b < 4; ++b)
    value |= static_cast<std::uint32_t>(image[at + static_cast<std::size_t>(b)]) << (8 * b);
  return value;
}

std::vector<std::uint8_t> SetImageBuilder::Build() const {
  const std::size_t counts[kLists] = {logicVolumes.size(), cameraVolumes.size(),    tags.size(),
                                      paths.size(),        cameraAnimations.size(), sectors.size(),
                                      cameras.size(),      lights.size(),           grids.size()};
  std::size_t total = 0;
  for (std::size_t c : counts) total += c;
  std::vector<std::uint8_t> image(48 + 4 * total, 0);
  PutU32(image, 0, version);
  std::uint32_t entry = 0;
  for (std::uint32_t l = 0; l < kLists; ++l) {
    PutU16(image, kCountAt[l], static_cast<std::uint16_t>(counts[l]));
    // The first index is the running total of the lists before: with two logic volumes and three
    // camera volumes, tags start at 5. An empty list gets the index where the next one starts.
    PutU16(image, kFirstAt[l], static_cast<std::uint16_t>(entry));
    entry += static_cast<std::uint32_t>(counts[l]);
  }
  // Reused as the cursor that add moves through the table, one entry per record.
  entry = 0;
  // Appends a zeroed record of `size` bytes and enters its offset.
  auto add = [&](std::size_t size) {
    // An offset is handed out and not a pointer, because a later resize may move the bytes.
    const std::size_t at = image.size();
    image.resize(at + size, 0);
    PutU32(image, TableEntryAt(entry++), static_cast<std::uint32_t>(at));
    return at;
  };
  for (const Volume& v : logicVolumes) {
    const std::size_t at = add(204);
    // Room is used for 24 floats, six planes of four; further values are dropped and missing ones
    // stay zero.
    for (std::size_t i = 0; i < v.planes.size() && i < 24; ++i)
      PutU32(image, at + 4 * i, std::bit_cast<std::uint32_t>(v.planes[i]));
    PutU32(image, at + 196, v.flags);
    // An unnamed volume stores 0 in place of a hash.
    PutU32(image, at + 200, (v.name.empty() ? 0u : XQHashStr::Hash(v.name.c_str())));
  }
  for (const Volume& v : cameraVolumes) {
    // A given sector list decides the count; v.count applies without one and yields zeroed sector
    // slots.
    const std::uint32_t count = v.sectors.empty() ? v.count : static_cast<std::uint32_t>(v.sectors.size());
    // The name hash follows the sectors, so its place varies: three sectors make 224 bytes with
    // the hash at 220.
    const std::size_t at = add(212 + 4 * static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < v.planes.size() && i < 24; ++i)
      PutU32(image, at + 4 * i, std::bit_cast<std::uint32_t>(v.planes[i]));
    PutU32(image, at + 192, v.precedence);
    PutU32(image, at + 196, v.flags);
    PutU32(image, at + 200, v.camera);
    PutU32(image, at + 204, count);
    for (std::size_t k = 0; k < v.sectors.size(); ++k) PutU32(image, at + 208 + 4 * k, v.sectors[k]);
    PutU32(image, at + 208 + 4 * static_cast<std::size_t>(count),
           (v.name.empty() ? 0u : XQHashStr::Hash(v.name.c_str())));
  }
  for (const Tag& t : tags) {
    // Six floats, then the text in place. A tag named "door" takes 29 bytes, so the next record
    // may start at an odd offset.
    const std::size_t at = add(24 + t.name.size() + 1);
    const float values[6] = {t.x, t.y, t.z, t.pan, t.tilt, t.roll};
    for (std::size_t k = 0; k < 6; ++k) PutImageF32(image, at + 4 * k, values[k]);
    PutTerminatedText(image, at + 24, t.name);
  }
  for (const Named& p : paths) {
    // Points are x, y, z triples, and n corners make n - 1 segments. Without a full corner the
    // count comes from p.count and the segments stay zero.
    const std::size_t corners = p.points.size() / 3;
    const std::uint32_t count = corners != 0 ? static_cast<std::uint32_t>(corners - 1) : p.count;
    // The name follows the segments: three corners give two segments and a name at 16 + 56 = 72.
    const std::size_t nameAt = 16 + 28 * static_cast<std::size_t>(count);
    const std::size_t at = add(nameAt + p.name.size() + 1);
    PutU32(image, at, count);
    float pathLength = 0;
    for (std::size_t k = 0; corners != 0 && k < count; ++k) {
      const float* from = &p.points[3 * k];
      const float* to = &p.points[3 * k + 3];
      const float d[3] = {to[0] - from[0], to[1] - from[1], to[2] - from[2]};
      // A segment stores its start, the unnormalised step to the next corner and the length. From
      // (0, 0, 0) to (3, 4, 0) the step is (3, 4, 0) and the length 5.
      const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
      const std::size_t segment = at + 16 + 28 * k;
      for (std::size_t i = 0; i < 3; ++i) {
        PutImageF32(image, segment + 4 * i, from[i]);
        PutImageF32(image, segment + 12 + 4 * i, d[i]);
      }
      PutImageF32(image, segment + 24, length);
      pathLength += length;
    }
    PutImageF32(image, at + 4, pathLength);
    PutTerminatedText(image, at + nameAt, p.name);
  }
  for (const Named& a : cameraAnimations) {
    // Keys, when given, override the bare count, which would otherwise reserve zeroed keys of 32
    // bytes.
    const std::size_t count = a.keys.empty() ? a.count : a.keys.size();
    const std::size_t nameAt = 12 + 32 * count;
    const std::size_t at = add(nameAt + a.name.size() + 1);
    PutU16(image, at + 10, static_cast<std::uint16_t>(count));
    PutTerminatedText(image, at + nameAt, a.name);
    PutImageF32(image, at + 4, a.keyRate);
    for (std::size_t k = 0; k < a.keys.size(); ++k) {
      const Named::Key& key = a.keys[k];
      const std::size_t keyAt = at + 12 + 32 * k;
      PutU32(image, keyAt, key.hold);
      const float values[7] = {key.x, key.y, key.z, key.hfov, key.a, key.b, key.c};
      for (std::size_t v = 0; v < 7; ++v) PutImageF32(image, keyAt + 4 + 4 * v, values[v]);
    }
  }
  for (const Sector& sector : sectors) {
    const std::size_t size =
        16 + sector.name.size() + sector.modelFile.size() + sector.collisionFile.size() + 3;
    const std::size_t at = add(size);
    std::size_t text = 16;
    std::size_t field = 4;
    // The stored offsets are relative to the record. For "SECTOR_0", "sector0.qvp" and
    // "sector0.col" they are 16, 25 and 37, and the record ends at 49.
    for (const std::string* t : {&sector.name, &sector.modelFile, &sector.collisionFile}) {
      PutU32(image, at + field, static_cast<std::uint32_t>(text));
      PutTerminatedText(image, at + text, *t);
      text += t->size() + 1;
      field += 4;
    }
  }
  for (const Camera& c : cameras) {
    // Types from 7 up borrow the plain 20-byte layout of row 2, while the type itself is still
    // stored unchanged. Type 3 puts a, b and c at 20 and the paths at 32, in 40 bytes.
    const std::uint32_t* fields = kCameraFields[c.type < 7 ? c.type : 2];
    const std::size_t at = add(fields[3]);
    PutU32(image, at, c.type);
    const float head[4] = {c.x, c.y, c.z, c.hfov};
    for (std::size_t k = 0; k < 4; ++k) PutImageF32(image, at + 4 + 4 * k, head[k]);
    if (fields[0] != 0) {
      PutU16(image, at + fields[0], c.guidePath);
      // The two 16-bit path numbers lie four bytes apart, with zero bytes between them.
      PutU16(image, at + fields[0] + 4, c.railPath);
    }
    if (fields[1] != 0) {
      PutImageF32(image, at + fields[1], c.a);
      PutImageF32(image, at + fields[1] + 4, c.b);
      PutImageF32(image, at + fields[1] + 8, c.c);
    }
    if (fields[2] != 0) {
      for (std::size_t k = 0; k < 4; ++k) {
        PutU32(image, at + fields[2] + 4 * k, c.switches[k]);
        PutImageF32(image, at + fields[2] + 16 + 4 * k, c.limits[k]);
      }
    }
  }
  for (const Light& g : lights) {
    const std::size_t at = add(60);
    PutU32(image, at, g.type);
    PutImageF32(image, at + 4, g.x);
    PutImageF32(image, at + 8, g.y);
    PutImageF32(image, at + 12, g.z);
    PutImageF32(image, at + 32, g.intensity);
    // Priority and ignore share the four bytes from 52, so a 32-bit write here would overwrite the
    // other.
    PutU16(image, at + 52, static_cast<std::uint16_t>(g.priority));
    for (std::size_t k = 0; k < 3; ++k) PutImageF32(image, at + 16 + 4 * k, g.angles[k]);
    PutU32(image, at + 28, g.colour);
    PutImageF32(image, at + 36, g.coneAngle);
    PutImageF32(image, at + 40, g.penumbra);
    PutImageF32(image, at + 44, g.spotParameter);
    PutImageF32(image, at + 48, g.range);
    PutU16(image, at + 54, static_cast<std::uint16_t>(g.ignore));
    PutU32(image, at + 56, static_cast<std::uint32_t>(g.decayRate));
  }
  for (const Grid& g : grids) {
    const std::size_t at = add(44 + 4 * g.cells.size() + g.name.size() + 1);
    const float head[4] = {g.x, g.y, g.z, g.rotation};
    for (std::size_t k = 0; k < 4; ++k) PutImageF32(image, at + 4 * k, head[k]);
    PutU32(image, at + 24, static_cast<std::uint32_t>(g.model));
    PutU32(image, at + 28, g.rows);
    PutU32(image, at + 32, g.columns);
    PutImageF32(image, at + 36, g.rowSpacing);
    PutImageF32(image, at + 40, g.columnSpacing);
    // Cells are written as given and not compared with rows times columns; the name begins right
    // after the last one.
    for (std::size_t k = 0; k < g.cells.size(); ++k)
      PutU32(image, at + 44 + 4 * k, static_cast<std::uint32_t>(g.cells[k]));
    PutTerminatedText(image, at + 44 + 4 * g.cells.size(), g.name);
  }
  return image;
}

SetImageBuilder SetImageBuilder::Minimal() {
  SetImageBuilder b;
  b.sectors = {{"SECTOR_0", "sector0.qvp", "sector0.col"}};
  b.cameras = {Camera{}};
  b.cameraVolumes = {{"CAMVOL_all", 1, 0, {}, {0}, 0, 0}};
  return b;
}

std::vector<std::uint8_t> SetImageBuilder::CameraTrack(std::uint32_t numCameras,
                                                       const std::vector<float>& times) {
  // Widened before multiplying, so the square of the camera count is not cut to 32 bits.
  const std::size_t entries = static_cast<std::size_t>(numCameras) * numCameras;
  std::vector<std::uint8_t> track(20 + 4 * entries, 0);
  // Copies the eight letters without a terminator; the camera count follows at 16 and the entry
  // table at 20.
  std::memcpy(track.data(), "jovcamtr", 8);
  PutU32(track, 16, numCameras);
  for (std::size_t i = 0; i < entries && i < times.size(); ++i) {
    // A negative time leaves the entry 0 and adds no record, just as a missing time does.
    if (times[i] < 0) continue;
    const std::size_t entryAt = 20 + 4 * i;
    const std::size_t recordAt = track.size();
    track.resize(recordAt + 4);
    PutImageF32(track, recordAt, times[i]);
    // The offset counts from the entry itself. With two cameras the table ends at 36, so if entry
    // 0 is skipped, entry 1 at 24 stores 12.
    PutU32(track, entryAt, static_cast<std::uint32_t>(recordAt - entryAt));
  }
  return track;
}

// Returns 24 floats, as many as a volume record takes. An x range of -2 to 3 gives (1, 0, 0, -3)
// and (-1, 0, 0, -2); x = 0 yields -3 and -2, so it lies inside both.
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
