// Saved games against a plain baseline in the same run: saving 1,000 placed
// objects (each with a router and a two-entry animation controller) into a
// save, laying out its image and restoring every object from it, against
// copying the same numbers field by field into and out of a byte vector.
// Before timing, both are checked to read back the values they wrote.

#include <benchmark/benchmark.h>

#include <algorithm>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/BenchCheck.h"
#include "xq/animation/XQAnimation.h"
#include "xq/animation/XQAnimationControllerEntry.h"
#include "xq/animation/XQAnimationControllerSkeleton.h"
#include "xq/animation/XQAnimationManager.h"
#include "xq/objectmanager/XQObjectForSetsRW.h"
#include "xq/objectmanager/XQSimpleRouter.h"
#include "xq/platform/XQPlatform.h"
#include "xq/util/XQSaveGame.h"
#include "xq/util/XQSaveGameChunkId.h"
#include "xq/util/XQSaveGameChunkWriter.h"
#include "xq/util/XQSaveGameImage.h"
#include "xq/util/XQSaveItems.h"

namespace {

constexpr int kObjects = 1000;

class BenchAnimation : public XQAnimation {
 public:
  BenchAnimation() : XQAnimation("walk") {}
  float GetDuration() override { return 1.0f; }
  XQAnimationInstance* CreateInstance(XQModel*) override { return nullptr; }
};

// GetAnimation ignores the name and returns the address of the one member, so animation pointers
// can be compared directly after a restore.
class BenchAnimations : public XQAnimationManager {
 public:
  void LoadTaggedAnimations(const char*, TaggedAnimationCallback, XQLogicObject*) override {}
  XQAnimation* GetAnimation(const char*) override { return &m_walk; }
  BenchAnimation m_walk;
};

// Only the animation manager does real work here. The clock stands at 0, and no files or command
// pipes are handed out.
class BenchPlatform : public XQPlatform {
 public:
  BenchPlatform() { m_animationManager = std::make_unique<BenchAnimations>(); }
  float GetTime() override { return 0.0f; }
  XQFile* CreateFile() override { return nullptr; }
  XQCommandPipe* CreateCommandPipe() override { return nullptr; }
  void Sleep(std::uint32_t) override {}
  const char* GetDataRoot() override { return "."; }
  const char* GetLogicRoot() override { return "."; }
  bool WriteConsole(std::uint8_t, std::uint8_t, const char*, std::uint32_t) override { return true; }
};

// Builds an object with values the later check can recognise: speed 2 on the router and handles 1
// and 2 on the entries. The different handles show whether the two entries kept their order.
std::unique_ptr<XQObjectForSetsRW> MakeObject(XQAnimation* animation) {
  auto object = std::make_unique<XQObjectForSetsRW>();
  object->m_router = new XQSimpleRouter(object.get());
  object->m_router->m_speed = 2.0f;
  object->m_skeletalAnimationController = new XQAnimationControllerSkeleton(nullptr, 2);
  for (std::uint32_t i = 0; i < 2; ++i) {
    XQAnimationControllerEntry* entry = object->m_skeletalAnimationController->NewEntry();
    entry->m_animation = animation;
    entry->m_handle = i + 1;
    object->m_skeletalAnimationController->m_entries[i] = entry;
  }
  // The count is set by hand because the loop above stores the entries straight into the array.
  object->m_skeletalAnimationController->m_numberOfEntries = 2;
  return object;
}

void BM_SaveAndRestoreObjects(benchmark::State& state) {
  // Declared before the objects, so it is destroyed after them, and with it the animation their
  // entries point at.
  BenchPlatform platform;
  auto* animation = static_cast<BenchAnimations*>(platform.GetAnimationManager())->GetAnimation("walk");
  std::vector<std::unique_ptr<XQObjectForSetsRW>> objects;
  objects.reserve(kObjects);
  for (int i = 0; i < kObjects; ++i) objects.push_back(MakeObject(animation));
  // Saves every object and restores it from the image; false when a restore fails.
  auto saveAndRestore = [&objects] {
    XQSaveGame save(20);
    std::vector<std::uint32_t> numbers;
    numbers.reserve(kObjects);
    for (auto& object : objects) {
      XQSaveGameChunkWriter writer("OBJECT__", 0);
      object->GetSaveItems().WriteToChunk(object.get(), XQSaveItemsWriteContext{&save, &writer});
      // All chunks share one name and index, so the returned number is what tells them apart.
      // numbers[i] belongs to objects[i], and the restoring loop relies on that pairing. The chunk
      // is added only after the object's items are in the writer.
      numbers.push_back(save.AddChunk(writer));
    }
    // Made once every chunk has been added, while the save is still alive.
    XQSaveGameImage image(save);
    bool restored = true;
    for (int i = 0; i < kObjects; ++i) {
      XQObjectForSetsRW& object = *objects[static_cast<std::size_t>(i)];
      const XQSaveGameChunkHeader* chunk =
          image.FindChunk(nullptr, XQSaveGameChunkId("OBJECT__", 0, 0), numbers[static_cast<std::size_t>(i)]);
      // Zero means success. A failure is remembered and the loop goes on, so a pass handles all
      // the objects either way.
      if (object.GetSaveItems().ReadFromChunk(&object, XQSaveItemsReadContext{&image, chunk, 0}) != 0)
        restored = false;
    }
    benchmark::DoNotOptimize(image.GetSize());
    return restored;
  };
  BenchCheck(saveAndRestore(), "an object was not restored");
  for (const auto& object : objects) {
    const XQAnimationControllerSkeleton* controller = object->m_skeletalAnimationController;
    BenchCheck(object->m_router != nullptr && object->m_router->m_speed == 2.0f && controller != nullptr &&
                   controller->m_numberOfEntries == 2 && controller->m_entries[0]->m_handle == 1 &&
                   controller->m_entries[1]->m_handle == 2 &&
                   controller->m_entries[1]->m_animation == animation,
               "a restored object differs from the saved one");
  }
  for (auto _ : state) {
    if (!saveAndRestore()) state.SkipWithError("restore failed");
  }
}
BENCHMARK(BM_SaveAndRestoreObjects)->Unit(benchmark::kMillisecond);

// The same numbers (object 128, router 200, controller 20, two entries of 24
// bytes) copied in 4-byte units into one vector and back.
void BM_PlainCopyBaseline(benchmark::State& state) {
  // 128 + 200 + 20 + 48 = 396 bytes, or 99 units per object; 1,000 objects make 99,000 units and
  // 396,000 bytes.
  constexpr std::size_t kUnits = (128 + 200 + 20 + 2 * 24) / 4;
  std::vector<std::uint32_t> fields(kObjects * kUnits, 0x3F800000u);
  auto copyOutAndBack = [&fields] {
    // A new vector for each pass, so its single allocation is part of the measured time, as the
    // save's own storage is on the other side.
    std::vector<std::uint8_t> bytes;
    bytes.reserve(fields.size() * 4);
    // Bytes go out low byte first, but memcpy reads them back in the host's order, so the values
    // return unchanged on a little-endian host: 0x3F800000 is stored as 00 00 80 3F.
    for (const std::uint32_t f : fields)
      for (int b = 0; b < 4; ++b) bytes.push_back(static_cast<std::uint8_t>(f >> (8 * b)));
    for (std::size_t i = 0; i < fields.size(); ++i) std::memcpy(&fields[i], &bytes[4 * i], 4);
  };
  // Multiplying by an odd number modulo 2^32 gives each index a different value (0, 2654435761,
  // 1013904226 and so on), so a field copied to the wrong place would fail the comparison.
  for (std::size_t i = 0; i < fields.size(); ++i) fields[i] = static_cast<std::uint32_t>(i * 2654435761u);
  const std::vector<std::uint32_t> written = fields;
  copyOutAndBack();
  BenchCheck(fields == written, "the copied numbers differ from the written ones");
  // The check's values are replaced by the uniform starting value before timing begins.
  std::fill(fields.begin(), fields.end(), 0x3F800000u);
  for (auto _ : state) {
    copyOutAndBack();
    benchmark::DoNotOptimize(fields.data());
  }
}
BENCHMARK(BM_PlainCopyBaseline)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
