// Set lookups of the object manager against plain loops doing the same work.
//
// - The camera volume of a point among 64 volumes, against a plain six-plane
//   test of every one of the same volumes from one float array.
// - The nearest point of a 200-segment polyline, against a plain loop of
//   squared distances to the same segments; neither allocates.
// - Loading a 4 MB set through the object manager (reading, checking every
//   record, binding, one sector through a loader that makes empty models;
//   the paths' segments are decoded when a path is first used, not here),
//   against reading the same file into memory through the same files.

#include <benchmark/benchmark.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <cstdint>
#include <memory>
#include <vector>

#include "bench/BenchAllocationCounter.h"
#include "bench/BenchCheck.h"
#include "tests/support/FakeXQFiles.h"
#include "tests/support/FakeXQPlatform.h"
#include "tests/support/SetImageBuilder.h"
#include "xq/objectmanager/XQLoaderQy.h"
#include "xq/objectmanager/XQModel.h"
#include "xq/objectmanager/XQObjectManagerForSets.h"
#include "xq/objectmanager/XQPolyline.h"
#include "xq/objectmanager/XQSet.h"
#include "xq/objectmanager/XQSetImage.h"

namespace {

constexpr int kVolumes = 64;
constexpr int kPoints = 256;
constexpr int kSegments = 200;

// An 8 x 8 grid of unit boxes with gaps between them; all active.
SetImageBuilder GridSet() {
  SetImageBuilder b;
  b.cameras = {SetImageBuilder::Camera{}};
  for (int i = 0; i < kVolumes; ++i) {
    const float x = static_cast<float>(i % 8) * 2.0f;
    const float y = static_cast<float>(i / 8) * 2.0f;
    b.cameraVolumes.push_back(
        {"CAMVOL_grid", 1, 0, SetImageBuilder::BoxPlanes({x, y, 0}, {x + 1, y + 1, 1}), {}, 0, 9999});
  }
  return b;
}

std::vector<XQVector3> Points() {
  std::vector<XQVector3> points;
  points.reserve(kPoints);
  std::uint32_t seed = 12345;
  for (int i = 0; i < kPoints; ++i) {
    seed = seed * 1664525u + 1013904223u;
    const float x = static_cast<float>(seed % 1600) / 100.0f;
    seed = seed * 1664525u + 1013904223u;
    const float y = static_cast<float>(seed % 1600) / 100.0f;
    points.emplace_back(x, y, 0.5f);
  }
  return points;
}

// The plain form: every volume, as 24 floats each, tested against the point
// (as the lookup must find every volume holding it); the first that holds it.
std::int32_t PlainVolume(const std::vector<float>& planes, const XQVector3& p) {
  std::int32_t first = -1;
  for (int v = 0; v < kVolumes; ++v) {
    const float* q = &planes[static_cast<std::size_t>(v) * 24];
    bool inside = true;
    for (int k = 0; k < 6 && inside; ++k, q += 4)
      inside = q[0] * p.x + q[1] * p.y + q[2] * p.z + q[3] <= 0.0f;
    if (inside && first < 0) first = v;
  }
  return first;
}

struct Grid {
  Grid() {
    const SetImageBuilder b = GridSet();
    BenchCheck(image.Load(b.Build()) == nullptr, "the grid set loads");
    for (const auto& v : b.cameraVolumes) planes.insert(planes.end(), v.planes.begin(), v.planes.end());
    std::int64_t ours = 0;
    std::int64_t plain = 0;
    for (const XQVector3& p : points) {
      ours += XQSet::FindCameraVolumeIndex(image, p, -1) + 1;
      plain += PlainVolume(planes, p) + 1;
    }
    BenchCheckEqual(ours, plain, "camera volumes of the points");
  }
  XQSetImage image;
  std::vector<float> planes;
  std::vector<XQVector3> points = Points();
};

void BM_FindCameraVolumeIndex(benchmark::State& state) {
  static const Grid grid;
  for (auto _ : state) {
    std::int64_t sum = 0;
    for (const XQVector3& p : grid.points) sum += XQSet::FindCameraVolumeIndex(grid.image, p, -1);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_FindCameraVolumeIndex);

void BM_FindCameraVolumeIndex_PlainPlanes(benchmark::State& state) {
  static const Grid grid;
  for (auto _ : state) {
    std::int64_t sum = 0;
    for (const XQVector3& p : grid.points) sum += PlainVolume(grid.planes, p);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_FindCameraVolumeIndex_PlainPlanes);

// A zigzag of 200 segments.
std::vector<XQPolylineSegment> Zigzag() {
  std::vector<XQPolylineSegment> segments;
  segments.reserve(kSegments);
  for (int i = 0; i < kSegments; ++i) {
    const XQVector3 start(static_cast<float>(i), (i % 2) ? 1.0f : 0.0f, 0.0f);
    const XQVector3 direction(1.0f, (i % 2) ? -1.0f : 1.0f, 0.0f);
    segments.push_back({start, direction, direction.Length()});
  }
  return segments;
}

std::uint32_t PlainNearestSegment(const std::vector<XQPolylineSegment>& segments, const XQVector3& p) {
  float best = 1e10f;
  std::uint32_t index = 0;
  for (std::uint32_t i = 0; i < segments.size(); ++i) {
    const XQPolylineSegment& s = segments[i];
    const float dx = p.x - s.start.x;
    const float dy = p.y - s.start.y;
    const float dz = p.z - s.start.z;
    const float lengthSquared = s.length * s.length;
    float t = lengthSquared > 0.0f
                  ? (dx * s.direction.x + dy * s.direction.y + dz * s.direction.z) / lengthSquared
                  : 0.0f;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    const float ex = dx - t * s.direction.x;
    const float ey = dy - t * s.direction.y;
    const float ez = dz - t * s.direction.z;
    const float d = ex * ex + ey * ey + ez * ez;
    if (d < best) {
      best = d;
      index = i;
    }
  }
  return index;
}

struct Line {
  Line() {
    std::uint64_t ours = 0;
    std::uint64_t plain = 0;
    for (const XQVector3& p : queries) {
      XQVector3 point;
      float distance = 0;
      std::uint32_t segment = 0;
      ClosestPoint(polyline, p, point, distance, &segment);
      ours += segment;
      plain += PlainNearestSegment(segments, p);
    }
    BenchCheckEqual(ours, plain, "nearest segments");
  }
  std::vector<XQPolylineSegment> segments = Zigzag();
  XQPolyline polyline = BindPolyline(0.0f, segments);
  std::vector<XQVector3> queries = [] {
    std::vector<XQVector3> q;
    q.reserve(64);
    for (int i = 0; i < 64; ++i) q.emplace_back(static_cast<float>(i) * 3.1f + 0.3f, 2.5f, 0.25f);
    return q;
  }();
};

void BM_ClosestPoint(benchmark::State& state) {
  static const Line line;
  const std::uint64_t before = g_allocations.load();
  for (auto _ : state) {
    for (const XQVector3& p : line.queries) {
      XQVector3 point;
      float distance = 0;
      std::uint32_t segment = 0;
      ClosestPoint(line.polyline, p, point, distance, &segment);
      benchmark::DoNotOptimize(segment);
    }
  }
  BenchCheckEqual(g_allocations.load() - before, std::uint64_t{0}, "allocations of ClosestPoint");
}
BENCHMARK(BM_ClosestPoint);

void BM_ClosestPoint_PlainSquaredDistances(benchmark::State& state) {
  static const Line line;
  for (auto _ : state) {
    for (const XQVector3& p : line.queries) benchmark::DoNotOptimize(PlainNearestSegment(line.segments, p));
  }
}
BENCHMARK(BM_ClosestPoint_PlainSquaredDistances);

class EmptyModel : public XQModel {
 public:
  QyNodePtr GetEntity() override { return {}; }
  QyNodePtr GetSecondNode() override { return {}; }
  void SetLocalTransform(const XQMatrix4&, int) override {}
};

class EmptyModelLoader : public XQLoaderQy {
 public:
  XQModel* LoadModel(const char*, const char*, XQLogicObject*, const void*) override {
    return new EmptyModel;
  }
};

// A platform whose one file is the 4 MB set: one sector and camera volume,
// 4,000 paths of 36 segments and 4,000 location tags.
class BigSetPlatform : public FakeXQPlatform {
 public:
  BigSetPlatform() {
#ifdef __GLIBC__
    // Both sides allocate and free 4 MB blocks each time; left to itself the
    // allocator maps or trims them or not by its history, and one side then
    // pays the kernel's page faults the other does not. Keep them on the heap.
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
    SetImageBuilder b = SetImageBuilder::Minimal();
    for (int i = 0; i < 4000; ++i) {
      b.tags.push_back({"LOCT_tag", static_cast<float>(i)});
      b.paths.push_back({"PATH_walk", 36});
    }
    files["sets/big.set"] = b.Build();
    BenchCheck(files["sets/big.set"].size() >= 4'000'000, "the set is 4 MB");
    SetFileFactory([this] { return new NamedMemoryXQFile(&files); });
    m_loader = std::make_unique<EmptyModelLoader>();
  }
  NamedMemoryXQFile::Table files;
};

BigSetPlatform& Platform() {
  static BigSetPlatform platform;
  return platform;
}

std::size_t ReadWhole(const char* path) {
  const std::unique_ptr<XQFile> file(XQPlatform::GetPlatform()->CreateFile());
  file->SetPathAndName(path);
  if (!file->Exists() || !file->Open(1)) return 0;
  std::vector<std::uint8_t> bytes(file->GetSize());
  const std::uint32_t read = file->Read(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  file->Close();
  return read == bytes.size() ? bytes.size() : 0;
}

void BM_LoadBigSet(benchmark::State& state) {
  Platform();
  XQObjectManagerForSets objects;
  objects.LoadSet("big", "sets/big.set");
  BenchCheckEqual(objects.GetSetImage().Bytes().size(), ReadWhole("sets/big.set"), "bytes of the set");
  BenchCheck(objects.IsSetReady(), "the big set is ready");
  for (auto _ : state) {
    objects.DeleteSet();
    objects.LoadSet("big", "sets/big.set");
    benchmark::DoNotOptimize(objects.GetSetImage().Count(XQSetList::Paths));
  }
}
BENCHMARK(BM_LoadBigSet)->Unit(benchmark::kMillisecond);

void BM_LoadBigSet_ReadIntoMemory(benchmark::State& state) {
  Platform();
  for (auto _ : state) benchmark::DoNotOptimize(ReadWhole("sets/big.set"));
}
BENCHMARK(BM_LoadBigSet_ReadIntoMemory)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
