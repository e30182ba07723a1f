#pragma once
// Builds the data image of a set (as `XQSetImage` reads it) for tests,
// benchmarks and fuzz seeds.

#include <cstdint>
#include <string>
#include <vector>

/// A set image (version 4 unless told) with its lists' records in this
/// order: logic volumes, camera volumes, location tags, paths, camera
/// animations, sectors, cameras, lights, grids; the offset table right after the
/// 48-byte header and the records after the table.
struct SetImageBuilder {
  struct Volume {
    std::string name;
    std::uint32_t flags = 0;
    /// Camera volumes: the count c before the name hash at +208 + 4c (the
    /// sector list's size when it is given).
    std::uint32_t count = 0;
    /// Up to six planes (normal x, y, z, distance each); the rest are zero
    /// (a zero plane has every point inside).
    std::vector<float> planes = {};
    /// Camera volumes: the sectors seen, the camera used and the volume this
    /// one takes precedence over.
    std::vector<std::uint32_t> sectors = {};
    std::uint32_t camera = 0;
    std::uint32_t precedence = 0;
  };
  struct Sector {
    std::string name;
    std::string modelFile;
    std::string collisionFile;
  };
  struct Camera {
    std::uint32_t type = 2;
    float x = 0, y = 0, z = 0, hfov = 1.0f;
    /// Written where the type has the field (rail, orientation, limits).
    std::uint16_t guidePath = 0, railPath = 0;
    float a = 0, b = 0, c = 0;
    std::uint32_t switches[4] = {};
    float limits[4] = {};
  };
  struct Light {
    std::uint32_t type = 3;
    std::int16_t priority = 0;
    float x = 0, y = 0, z = 0;
    float intensity = 1.0f;
    // The rest of the 60-byte record, as stored (angle x is written as the
    // value the light takes plus pi, angle y negated; colour bytes r, g, b,
    // a from the low byte up).
    float angles[3] = {};
    std::uint32_t colour = 0;
    float coneAngle = 0, penumbra = 0, spotParameter = 0, range = 0;
    std::int16_t ignore = 0;
    std::int32_t decayRate = 0;
  };
  struct Tag {
    std::string name;
    float x = 0, y = 0, z = 0, pan = 0, tilt = 0, roll = 0;
  };
  struct Named {
    std::string name;
    /// Paths: p (u32 at +0); camera animations: k (u16 at +10).
    std::uint32_t count = 0;
    /// Paths: the corners (x, y, z each) of a polyline; when given, the
    /// count is their number less one and the segments and the total length
    /// are written.
    std::vector<float> points = {};
    /// Camera animations: the key rate (float at +4) and, when given, the
    /// keys (hold flags, x, y, z, field of view, a, b, c each); the count is
    /// then their number.
    float keyRate = 0.0f;
    struct Key {
      std::uint32_t hold = 0;
      float x = 0, y = 0, z = 0, hfov = 1.0f, a = 0, b = 0, c = 0;
    };
    std::vector<Key> keys = {};
  };

  /// A box-puzzle grid: origin, rotation, box model, rows, columns,
  /// spacings, the cells as written (amount, floor, type per cell, in
  /// row-major order; as many as given, whatever rows x columns says) and
  /// the name.
  struct Grid {
    float x = 0, y = 0, z = 0, rotation = 0;
    std::int32_t model = 0;
    std::uint32_t rows = 1, columns = 1;
    float rowSpacing = 1.0f, columnSpacing = 1.0f;
    std::vector<std::int32_t> cells = {0, 0, 0};
    std::string name = "GRID_test";
  };

  std::vector<Volume> logicVolumes;
  std::vector<Volume> cameraVolumes;
  std::vector<Tag> tags;
  std::vector<Named> paths;
  std::vector<Named> cameraAnimations;
  std::vector<Sector> sectors;
  std::vector<Camera> cameras;
  std::vector<Light> lights;
  /// Written last, so that a grid's record ends the image.
  std::vector<Grid> grids;
  std::uint32_t version = 4;

  /// The image.
  std::vector<std::uint8_t> Build() const;

  /// The six planes of the box from `low` to `high` (x, y, z), facing out.
  static std::vector<float> BoxPlanes(const float (&low)[3], const float (&high)[3]);

  /// Offsets in an image the builder made: the count and first-index words
  /// of list l (0..8 in the builder's record order) and the offset-table
  /// entry of record j (all lists).
  static std::size_t CountAt(std::uint32_t l);
  static std::size_t FirstAt(std::uint32_t l);
  static std::size_t TableEntryAt(std::uint32_t j) { return 48 + 4 * static_cast<std::size_t>(j); }
  static void PutU16(std::vector<std::uint8_t>& image, std::size_t at, std::uint16_t value);
  static void PutU32(std::vector<std::uint8_t>& image, std::size_t at, std::uint32_t value);
  static std::uint32_t GetU32(const std::vector<std::uint8_t>& image, std::size_t at);

  /// A set the loader can load: one sector "SECTOR_0" (files "sector0.qvp",
  /// "sector0.col"), one camera of type 2 and one active camera volume
  /// "CAMVOL_all" with every point inside, seeing the sector.
  static SetImageBuilder Minimal();
  /// A camera-track file: `numCameras` and, per entry [from x n + to], the
  /// blend time, or a negative one for none.
  static std::vector<std::uint8_t> CameraTrack(std::uint32_t numCameras, const std::vector<float>& times);
};
