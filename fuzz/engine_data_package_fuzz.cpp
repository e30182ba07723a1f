// Data packages: the input is a package image (after one byte of load
// settings), put into a pack and loaded through the file manager: the root
// block and its fix-ups, the chunk headers and their stored fields, the
// resource blocks, the definitions and their tree, cameras placed into
// areas, texture chunks whose images are made into device textures, and the
// scenes instanced under a parent node or into a window. Whether it loads or
// is refused, once the package and the window are let go nothing of it may
// stay: no definition, no runtime node, no child of the parent, no resource,
// no device texture.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/core/QyDefFileNode.h"
#include "engine/core/QyFileManager.h"
#include "engine/draw/QyDefTextureNode.h"
#include "engine/draw/QyDeviceState.h"
#include "engine/draw/QyResTexture.h"
#include "engine/draw/QyResTextureHeader.h"
#include "engine/draw/QyTextureManager.h"
#include "engine/physics/QyDefCollisionHeader.h"
#include "engine/render/QyDefShadowHeader.h"
#include "engine/render/QySgWindowBaseNode.h"
#include "engine/scene/QyDefAnimHeader.h"
#include "engine/scene/QyDefAnimatorHeader.h"
#include "engine/scene/QyDefAreaHeader.h"
#include "engine/scene/QyDefAreaNode.h"
#include "engine/scene/QyDefCameraHeader.h"
#include "engine/scene/QyDefEntityHeader.h"
#include "engine/scene/QyDefLightHeader.h"
#include "engine/scene/QyDefLocatorHeader.h"
#include "engine/scene/QyDefNavMeshHeader.h"
#include "engine/scene/QyDefSceneHeader.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzReporter.h"
#include "fuzz/support/FuzzSeeds.h"
#include "tests/support/AnimStreamBuilder.h"
#include "tests/support/DataPackageBuilder.h"
#include "tests/support/EntityResourceBuilder.h"
#include "tests/support/MaterialHeaderBuilder.h"
#include "tests/support/MemoryFile.h"
#include "tests/support/PackWriter.h"
#include "tests/support/PackageLoadingEngine.h"
#include "tests/support/PackageTestClasses.h"
#include "tests/support/SkeletonBuilder.h"
#include "tests/support/TestPlatform.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

using Chunk = DataPackageBuilder::Chunk;

// Settings byte: bit 0 instances the scenes, bit 1 instances them into a
// window rather than under the parent.
constexpr std::uint8_t kInstance = 1;
constexpr std::uint8_t kIntoWindow = 2;

std::vector<std::uint8_t> Word(std::uint32_t value) {
  return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
          static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
}

std::vector<std::uint8_t> Floats(std::initializer_list<float> values) {
  std::vector<std::uint8_t> bytes;
  for (const float f : values) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, 4);
    const std::vector<std::uint8_t> word = Word(bits);
    bytes.insert(bytes.end(), word.begin(), word.end());
  }
  return bytes;
}

// The texture manager with its classes and a device for their textures.
// Made after the engine, so the class registry outlives it.
class Textures {
 public:
  Textures() {
    platform::GpuPresentParameters parameters;
    parameters.backBufferWidth = 4;
    parameters.backBufferHeight = 4;
    device.Create(platform::GpuVertexProcessing::Hardware, parameters);
    QyDeviceState::Get().SetDevice(&device);
    QyResTexture::RegisterClass();
    QyResTextureHeader::RegisterClass();
    QyDefTextureNode::RegisterClass();
    manager.Init();
  }
  ~Textures() { QyDeviceState::Get().SetDevice(nullptr); }
  Textures(const Textures&) = delete;
  Textures& operator=(const Textures&) = delete;

  TestGpuDevice device;
  QyTextureManager manager;
};

// The engine's own chunk headers that read counted arrays and nested
// records, and the scene header, by class name. Their definitions belong to
// no manager here: they go with the package.
constexpr const char* kEngineHeaders[] = {"QyDefSceneHeader",     "QyDefAnimHeader",    "QyDefAnimatorHeader",
                                          "QyDefAreaHeader",      "QyDefEntityHeader",  "QyDefCameraHeader",
                                          "QyDefLightHeader",     "QyDefLocatorHeader", "QyDefShadowHeader",
                                          "QyDefCollisionHeader", "QyDefNavMeshHeader"};

// Lists the engine's headers for the package loader, which finds a block's
// class among the managers' lists: made after the test manager, it comes
// before it, so that the scene tag names the engine's scene header (the
// test scene header, of the same tag, is not reached).
class EngineHeaderManager : public QyManagerBase {
 public:
  int Init() override {
    QyDefSceneHeader::RegisterClass();
    QyDefAnimHeader::RegisterClass();
    QyDefAnimatorHeader::RegisterClass();
    QyDefAreaHeader::RegisterClass();
    QyDefEntityHeader::RegisterClass();
    QyDefCameraHeader::RegisterClass();
    QyDefLightHeader::RegisterClass();
    QyDefLocatorHeader::RegisterClass();
    QyDefShadowHeader::RegisterClass();
    QyDefCollisionHeader::RegisterClass();
    QyDefNavMeshHeader::RegisterClass();
    for (QyClassDesc* desc : {QyDefSceneHeader::StaticClassDesc(), QyDefAnimHeader::StaticClassDesc(),
                              QyDefAnimatorHeader::StaticClassDesc(), QyDefAreaHeader::StaticClassDesc(),
                              QyDefEntityHeader::StaticClassDesc(), QyDefCameraHeader::StaticClassDesc(),
                              QyDefLightHeader::StaticClassDesc(), QyDefLocatorHeader::StaticClassDesc(),
                              QyDefShadowHeader::StaticClassDesc(), QyDefCollisionHeader::StaticClassDesc(),
                              QyDefNavMeshHeader::StaticClassDesc()}) {
      GetClasses().Add(desc);
    }
    return 1;
  }
};

// The engine world a package is loaded into, with an area that holds
// cameras, and the texture manager.
class PackageWorld {
 public:
  PackageWorld() {
    m_resourcesBefore = PackageTestResource::alive;
    auto* area = new QyDefAreaNode;
    area->GetBounds().SetFromPoints({-10, -10, -10}, {10, 10, 10});
    m_engine.areas.AddDefNode(area);
    m_headers.Init();
  }

  // Loads the package; `built`, when given, receives the names of the
  // header classes that built a definition.
  void Run(std::uint8_t settings, const std::vector<std::uint8_t>& package,
           std::set<std::string>* built = nullptr) {
    m_engine.packs.AddPack(
        QyString("Fuzz"),
        new MemoryFile(PackWriter().Add("C:\\Prep\\Data\\Scenes\\Fuzz.Qpc", package).Build()));
    QyNodePtr parent(new PackageTestNode);
    QyNodePtr window(new QySgWindowBaseNode);
    auto* parentNode = static_cast<QySgNode*>(parent.Get());
    const std::uint32_t flags = (settings & kInstance) ? QY_LOAD_INSTANCE_SCENES : 0;
    QyNodePtr last;
    QyDefNode* loaded = m_engine.files.LoadFile(
        "Data\\Scenes\\Fuzz", flags, (settings & kIntoWindow) ? window : QyNodePtr(), parent, &last);
    if (loaded) {
      auto* root = dynamic_cast<QyDefFileNode*>(loaded);
      FuzzCheck(root != nullptr);
      for (std::uint32_t i = 0; i < root->GetHeaderCount(); ++i) {
        if (root->GetHeaderDefinition(i) && root->GetHeader(i) && built)
          built->insert(root->GetHeader(i)->GetClassDesc()->GetName().GetText());
      }
    }
    last.Release();
    // Whatever was built goes with the package.
    m_engine.files.DestroyDefNodes();
    // A window holds its scene roots until it goes itself.
    static_cast<QySgWindowBaseNode*>(window.Get())->Destroy(1);
    FuzzCheck(m_engine.tests.GetFirstDefNode() == nullptr);
    FuzzCheck(m_engine.tests.GetFirstSgNode() == nullptr);
    FuzzCheck(parentNode->GetFirstChild() == nullptr);
    FuzzCheck(PackageTestResource::alive == m_resourcesBefore);
    FuzzCheck(m_engine.files.GetLoadingFile() == nullptr);
    FuzzCheck(m_textures.manager.GetFirstDefNode() == nullptr);
    FuzzCheck(m_textures.device.liveTextures() == 0);
  }

 private:
  PackageLoadingEngine m_engine;
  EngineHeaderManager m_headers;
  Textures m_textures;
  int m_resourcesBefore = 0;
};

// The engine's scene header (120 bytes): the common head, then the fog.
Chunk SceneChunk(const std::string& name, std::int32_t parentIndex = -1) {
  Chunk chunk = DataPackageBuilder::Header(QyMakeTag('Q', 'S', 'D', 'H'), name, parentIndex);
  chunk.instanceSize = 120;
  chunk.fields = Floats({1, 100, 0, 1, 0.5f, 0.5f, 0.5f, 1});
  return chunk;
}

// A package with a header of each test kind, a resource and cameras.
DataPackageBuilder FullPackage() {
  DataPackageBuilder builder;
  builder.StoredName("stored name").LoadFlags(0x10);
  Chunk room = SceneChunk("Room");
  room.baseFlags = QY_BASEFLAG_FROMFILE;
  builder.Add(room);
  Chunk lamp = DataPackageBuilder::Header(kTestValueHeaderTag, "Lamp", 0);
  lamp.instanceSize = kTestValueHeaderSize;
  lamp.secondName = "lamp second";
  lamp.baseFlags = 0x100000 | QY_BASEFLAG_ACTIVEDEBUGRENDER | QY_BASEFLAG_FROMFILE;
  lamp.secondFlags = 0x400;
  lamp.fields = Word(7);
  std::vector<std::uint8_t> resourceFields = Word(0);
  for (const std::uint32_t w : {0u, 42u}) {
    const std::vector<std::uint8_t> word = Word(w);
    resourceFields.insert(resourceFields.end(), word.begin(), word.end());
  }
  lamp.resource =
      DataPackageBuilder::ResourceBlock(kTestResourceTag, kTestResourceSize, resourceFields, "LampMesh");
  builder.Add(lamp);
  builder.Add(DataPackageBuilder::Header(kTestEmptyHeaderTag, "Nothing"));
  builder.Add(DataPackageBuilder::Header(QyMakeTag('X', 'X', 'X', 'X'), "Unknown"));
  builder.Add(SceneChunk("Hall"));
  Chunk camera = DataPackageBuilder::Header(kTestCameraHeaderTag, "Camera");
  camera.instanceSize = kTestCameraHeaderSize;
  camera.fields = Floats({1, 2, 3});
  builder.Add(camera);
  Chunk parented = camera;
  parented.name = "Parented";
  parented.parentIndex = 0;
  parented.fields = Floats({50, 0, 0});
  builder.Add(parented);
  return builder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  SetThrowingFuzzReporter();
  try {
    PackageWorld world;
    world.Run(data[0], std::vector<std::uint8_t>(data + 1, data + size));
  } catch (const QyFatalException&) {
    // A fatal report is a clean refusal.
  }
  return 0;
}

std::vector<FuzzSeed> FuzzSeeds() {
  auto with = [](std::uint8_t settings, std::vector<std::uint8_t> package) {
    package.insert(package.begin(), settings);
    return package;
  };
  std::vector<FuzzSeed> seeds;
  seeds.push_back({"full_instanced", with(kInstance, FullPackage().Build())});
  seeds.push_back({"full_into_window", with(kInstance | kIntoWindow, FullPackage().Build())});
  seeds.push_back({"full_not_instanced", with(0, FullPackage().Build())});
  seeds.push_back({"empty", with(kInstance, DataPackageBuilder().Build())});
  DataPackageBuilder tree;
  tree.Add(SceneChunk("A"));
  tree.Add(SceneChunk("B", 0));
  tree.Add(SceneChunk("C", 7));
  tree.Add(SceneChunk("D", 2));
  seeds.push_back({"tree", with(kInstance, tree.Build())});
  DataPackageBuilder counted = FullPackage();
  counted.HeaderCount(2).Version(25);
  seeds.push_back({"counted", with(kInstance, counted.Build())});
  // Textures: a 2 x 2 image, one short of pixels, a render target, one
  // without an image, and one under a scene.
  DataPackageBuilder textures;
  textures.Add(SceneChunk("Room"));
  textures.Add(TextureChunk("Tex|wall", "wall.tga", TextureImage(2, 2, 1, 1, 16)));
  textures.Add(TextureChunk("Tex|short", std::nullopt, TextureImage(64, 64, 1, 1, 16)));
  textures.Add(TextureChunk("Tex|target", std::nullopt, TextureImage(8, 8, 1, 0x2000 | 1, 0)));
  textures.Add(TextureChunk("Tex|bare", "bare", {}));
  DataPackageBuilder::Chunk child = TextureChunk("Tex|child", std::nullopt, TextureImage(4, 4, 3, 8, 63));
  child.parentIndex = 0;
  textures.Add(child);
  seeds.push_back({"textures", with(kInstance, textures.Build())});
  // The engine's own headers, under a scene: an animation, a skeleton, an
  // entity, and the others with their stored fields zero.
  DataPackageBuilder engine;
  engine.Add(SceneChunk("Room"));
  engine.Add(AnimHeaderChunk("Walk", 0.0f, 1.0f, 1.0f, 0.5f, {0, 2, 1}, 0x3));
  SkeletonChannel hips;
  hips.name = "hips";
  SkeletonChannel spine;
  spine.name = "spine";
  spine.parent = 0;
  engine.Add(SkeletonChunk("Skeleton", {hips, spine}));
  engine.Add(EntityHeaderChunk("Body", 0));
  const struct {
    char tag[5];
    std::uint32_t size;
  } plain[] = {{"QMAH", 232}, {"QCEH", 184}, {"QLDH", 192}, {"QODH", 160},
               {"QSHH", 240}, {"QCDH", 96},  {"QNDH", 96}};
  for (const auto& header : plain) {
    Chunk chunk =
        DataPackageBuilder::Header(QyMakeTag(header.tag[0], header.tag[1], header.tag[2], header.tag[3]),
                                   std::string("Plain") + header.tag, 0);
    chunk.instanceSize = header.size;
    engine.Add(chunk);
  }
  seeds.push_back({"engine_headers", with(kInstance, engine.Build())});
  // An animation whose times give it a negative length.
  DataPackageBuilder backwards;
  backwards.Add(AnimHeaderChunk("Backwards", 1.0f, -1.0f, -2.0f, 0.0f, {0}, 0));
  seeds.push_back({"anim_negative_duration", with(kInstance, backwards.Build())});
  // Scenes nested far deeper than any set: each instanced once, the chain
  // linked down to the depth limit.
  DataPackageBuilder deep;
  deep.Add(SceneChunk("S0"));
  for (std::int32_t i = 1; i < 600; ++i) deep.Add(SceneChunk("S" + std::to_string(i), i - 1));
  seeds.push_back({"deep_scenes", with(kInstance, deep.Build())});

  // Every engine header builds its definition from some seed: a header the
  // loader cannot find, or whose seed it refuses, would leave its reader
  // unreached by every input grown from these.
  SetThrowingFuzzReporter();
  std::set<std::string> built;
  for (const FuzzSeed& seed : seeds) {
    PackageWorld world;
    world.Run(seed.bytes[0], std::vector<std::uint8_t>(seed.bytes.begin() + 1, seed.bytes.end()), &built);
  }
  bool all = true;
  for (const char* name : kEngineHeaders) {
    if (built.count(name) == 0) {
      std::fprintf(stderr, "no seed builds a definition of %s\n", name);
      all = false;
    }
  }
  if (!all) std::abort();
  return seeds;
}
