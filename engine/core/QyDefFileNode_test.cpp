/*
 * Builds package images in memory, loads them by name through the file manager, mostly from packs,
 * and checks the definitions, resources, tree links, instances and refusal messages that result.
 * Damage tests start from a valid image and overwrite bytes after Build, so the builder's offsets
 * still lead to the intended fields. Leftovers show up as entries in the manager lists or as a
 * changed count of living test resources. A loaded package stays listed under its name, so each
 * new image gets a name of its own unless the list is emptied between loads.
 */
#include "engine/core/QyDefFileNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "engine/core/QyFileManager.h"
#include "engine/core/QyPackFileManager.h"
#include "engine/render/QySgWindowBaseNode.h"
#include "engine/scene/QyAreaManager.h"
#include "engine/scene/QyDefAreaNode.h"
#include "tests/support/DataPackageBuilder.h"
#include "tests/support/MemoryFile.h"
#include "tests/support/PackWriter.h"
#include "tests/support/PackageLoadingEngine.h"
#include "tests/support/PackageTestClasses.h"
#include "tests/support/PeakMemory.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/TestPlatform.h"

namespace {

using Chunk = DataPackageBuilder::Chunk;
using Image = std::vector<std::uint8_t>;

constexpr std::uint32_t kFromFile = QY_BASEFLAG_FROMFILE;
constexpr std::uint32_t kCreationFromFile = QY_BASEFLAG_CREATIONFROMFILE;
constexpr std::uint32_t kAutoInstance = QY_BASEFLAG_AUTOINSTANCE;
constexpr std::uint32_t kUnlisted = QY_BASEFLAG_UNLISTED;
constexpr std::uint32_t kDebugRender = QY_BASEFLAG_ACTIVEDEBUGRENDER;

// Gives the word in little-endian order, as the loader reads it: 7 becomes 7, 0, 0, 0.
std::vector<std::uint8_t> WordBytes(std::uint32_t value) {
  return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
          static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
}

// Keeps the parts in order without padding, so three words give 12 bytes and the third word starts
// at byte 8.
std::vector<std::uint8_t> JoinedBytes(std::initializer_list<std::vector<std::uint8_t>> parts) {
  std::vector<std::uint8_t> bytes;
  for (const auto& part : parts) bytes.insert(bytes.end(), part.begin(), part.end());
  return bytes;
}

// Gives 12 bytes, x first. The float's bits are copied with memcpy because reading a float through
// an integer pointer is undefined.
std::vector<std::uint8_t> StoredPosition(float x, float y, float z) {
  std::vector<std::uint8_t> bytes;
  for (const float f : {x, y, z}) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, 4);
    const std::vector<std::uint8_t> word = WordBytes(bits);
    bytes.insert(bytes.end(), word.begin(), word.end());
  }
  return bytes;
}

// The package most tests start from:
//   0 scene "Room"
//   1 value header "Lamp" under 0 (value 7), with a resource (value 42)
//   2 a header class that builds nothing
//   3 a header of a class no manager lists
//   4 scene "Hall"
DataPackageBuilder RoomPackage() {
  // The stored load flags 0x10 differ from the 0x1 that the first test requests, so the two
  // sources can be told apart in the result.
  DataPackageBuilder builder;
  builder.StoredName("stored name").LoadFlags(0x10);
  // A header cannot make its definition a loaded object.
  Chunk room = DataPackageBuilder::Header(kTestSceneHeaderTag, "Room");
  room.baseFlags = kFromFile;
  builder.Add(room);
  Chunk lamp = DataPackageBuilder::Header(kTestValueHeaderTag, "Lamp", 0);
  // A header's class is looked up by tag and instance size together, so a header with fields of
  // its own has to state the matching size.
  lamp.instanceSize = kTestValueHeaderSize;
  lamp.secondName = "lamp second";
  // One bit that must reach the definition (0x100000) and two that must not: the loader clears the
  // debug render bit once the headers are built.
  lamp.baseFlags = 0x100000 | kDebugRender | kFromFile;
  lamp.secondFlags = 0x400;
  lamp.fields = WordBytes(7);
  // The resource's value lies behind its owner slot (80-87).
  lamp.resource =
      DataPackageBuilder::ResourceBlock(kTestResourceTag, kTestResourceSize,
                                        JoinedBytes({WordBytes(0), WordBytes(0), WordBytes(42)}), "LampMesh");
  builder.Add(lamp);
  builder.Add(DataPackageBuilder::Header(kTestEmptyHeaderTag, "Nothing"));
  // The unknown class leaves an empty slot instead of shortening the list, so "Hall" keeps index 4
  // and parent indices still count every header.
  builder.Add(DataPackageBuilder::Header(QyMakeTag('X', 'X', 'X', 'X'), "Unknown"));
  builder.Add(DataPackageBuilder::Header(kTestSceneHeaderTag, "Hall"));
  return builder;
}

// The registered classes, a pack-file manager, the file manager and the
// manager of the test classes, with the game's base paths.
class QyDataPackageTest : public ::testing::Test {
 protected:
  // The count is static and outlives each test, so tests compare against its value at their start
  // instead of against zero.
  QyDataPackageTest() { m_resourcesBefore = PackageTestResource::alive; }

  // Puts the package in a pack of its own under "Data\Scenes\<name>.Qpc";
  // returns the pack's file.
  MemoryFile* AddPackage(const std::string& name, const Image& image) {
    // The entry's name carries a leading folder and the extension, neither of which is part of the
    // name that Load passes. Callers use the returned file to count reads or to change its bytes
    // between loads.
    auto* file = new MemoryFile(PackWriter().Add("C:\\Prep\\Data\\Scenes\\" + name + ".Qpc", image).Build());
    EXPECT_NE(m_packs.AddPack(QyString(name.c_str()), file), nullptr);
    return file;
  }

  // Null means the load was refused. A result that is no package also gives null here, but then
  // the comparison with `loaded` fails the test; a refused load compares null with null and
  // passes.
  QyDefFileNode* Load(const std::string& name, std::uint32_t flags = 0, QySgNode* window = nullptr,
                      QySgNode* parent = nullptr, QyNodePtr* instance = nullptr) {
    QyDefNode* loaded = m_files.LoadFile(("Data\\Scenes\\" + name).c_str(), flags, QyNodePtr(window),
                                         QyNodePtr(parent), instance);
    auto* root = dynamic_cast<QyDefFileNode*>(loaded);
    EXPECT_EQ(root, loaded);
    return root;
  }

  // A null name is replaced before it reaches std::string, which cannot be built from a null
  // pointer.
  static std::vector<std::string> Names(const QyNodePtrArray& nodes) {
    std::vector<std::string> names;
    for (const QyNodePtr& node : nodes) names.push_back(node->GetName() ? node->GetName() : "<none>");
    return names;
  }

  // Follows the manager's own list, so it shows which definitions are still registered, whichever
  // package made them.
  std::vector<std::string> TestDefinitionNames() const {
    std::vector<std::string> names;
    for (QyDefNode* d = m_tests.GetFirstDefNode(); d; d = d->GetNextNode()) names.push_back(d->GetName());
    return names;
  }

  // Nothing of a refused package is left anywhere.
  void ExpectNothingKept(const std::string& what) {
    // The whole list must be empty, so this can only be called while the test has no other package
    // loaded.
    EXPECT_EQ(m_files.GetFirstDefNode(), nullptr) << what;
    EXPECT_EQ(m_tests.GetFirstDefNode(), nullptr) << what;
    EXPECT_EQ(PackageTestResource::alive, m_resourcesBefore) << what;
    EXPECT_EQ(m_files.GetLoadingFile(), nullptr) << what;
  }

  // Has to stay the first member: the references below bind to its parts while the fixture is
  // being constructed.
  PackageLoadingEngine m_engine;
  QyAreaManager& m_areas = m_engine.areas;
  QyPackFileManager& m_packs = m_engine.packs;
  QyFileManager& m_files = m_engine.files;
  PackageTestManager& m_tests = m_engine.tests;
  int m_resourcesBefore = 0;
};

TEST_F(QyDataPackageTest, BuildsEveryHeadersDefinitionWithItsResourceAndLinksTheTree) {
  DataPackageBuilder builder = RoomPackage();
  MemoryFile* pack = AddPackage("Room", builder.Build());
  // Static, so it is cleared here to make sure that the value checked below was set by this load.
  PackageTestSceneHeader::loadingSeen = nullptr;

  QyDefFileNode* root = Load("Room", 0x1);
  ASSERT_NE(root, nullptr);
  EXPECT_STREQ(root->GetName(), "Data\\Scenes\\Room");  // not the stored name
  EXPECT_EQ(root->GetBaseFlags() & (kFromFile | kCreationFromFile), kFromFile | kCreationFromFile);
  EXPECT_EQ(root->GetRefCount(), 2);  // its block's own and the file manager's list
  // The stored 0x10 and the requested 0x1 are ORed together.
  EXPECT_EQ(root->GetLoadFlags(), 0x11u);
  EXPECT_EQ(root->GetFormatVersion(), 26u);
  EXPECT_EQ(PackageTestSceneHeader::loadingSeen, root);
  EXPECT_EQ(m_files.GetLoadingFile(), nullptr);
  EXPECT_EQ(m_files.GetFirstDefNode(), root);

  ASSERT_EQ(root->GetHeaderCount(), 5u);
  EXPECT_NE(root->GetHeader(2), nullptr);  // a header that builds nothing
  EXPECT_EQ(root->GetHeaderDefinition(2), nullptr);
  // Index 3 is inside the list but its class is unknown; index 5 is one past the end. Both answer
  // null.
  EXPECT_EQ(root->GetHeader(3), nullptr);  // no class: nothing
  EXPECT_EQ(root->GetHeader(5), nullptr);
  // Five headers give three definitions, because headers 2 and 3 build none. The order is that of
  // the headers.
  EXPECT_EQ(Names(root->GetDefinitions()), (std::vector<std::string>{"Room", "Lamp", "Hall"}));
  EXPECT_EQ(TestDefinitionNames(), (std::vector<std::string>{"Room", "Lamp", "Hall"}));
  EXPECT_TRUE(root->GetInstances().IsEmpty());  // load flags 0: nothing instanced

  auto* room = dynamic_cast<PackageTestDefinition*>(root->GetHeaderDefinition(0));
  auto* lamp = dynamic_cast<PackageTestDefinition*>(root->GetHeaderDefinition(1));
  auto* hall = dynamic_cast<PackageTestDefinition*>(root->GetHeaderDefinition(4));
  ASSERT_TRUE(room && lamp && hall);
  // Lamp's parent index is 0 and its resource loaded, so the link is made. Had the resource been
  // dropped, the index would have become -1 and Lamp a root.
  EXPECT_EQ(lamp->GetParent(), room);
  EXPECT_EQ(room->GetFirstChild(), lamp);
  EXPECT_EQ(room->GetParent(), nullptr);
  EXPECT_EQ(hall->GetParent(), nullptr);
  EXPECT_EQ(lamp->value, 7u);
  EXPECT_STREQ(lamp->GetSecondName(), "lamp second");
  EXPECT_EQ(lamp->GetChunkHeader(), root->GetHeader(1));
  EXPECT_EQ(root->GetHeader(1)->GetDefinition(), lamp);
  const std::uint32_t flags = lamp->GetBaseFlags();
  EXPECT_EQ(flags & (0x100000 | kCreationFromFile), 0x100000 | kCreationFromFile);
  // BuildFromChunkHeader clears the unlisted bit after adding the definition to the package,
  // OnLoaded clears the debug render bit, and the stored "from file" bit is not taken over from
  // the header.
  EXPECT_EQ(flags & (kUnlisted | kDebugRender | kFromFile), 0u);
  EXPECT_EQ(lamp->GetSecondFlags(), 31u | 0x400u);
  EXPECT_EQ(lamp->GetRefCount(), 3);  // the test manager's list, the package and its parent

  auto* mesh = dynamic_cast<PackageTestResource*>(lamp->GetResource());
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->value, 42u);
  EXPECT_EQ(mesh->GetOwner(), lamp);
  EXPECT_STREQ(mesh->GetName(), "LampMesh");
  // LoadResource calls PostCreate and then OnLoaded once for a resource; a second call of either
  // would show in these counters.
  EXPECT_EQ(mesh->postCreates, 1);
  EXPECT_EQ(mesh->loads, 1);
  EXPECT_EQ(mesh->GetRefCount(), 2);  // its block's own and the definition's
  EXPECT_TRUE(mesh->IsFromFile());
  EXPECT_EQ(room->GetResource(), nullptr);

  // The same name again, in any letter case: the package already loaded,
  // without reading the file again.
  const int reads = pack->readCount;
  EXPECT_EQ(Load("ROOM", QY_LOAD_INSTANCE_SCENES), root);
  EXPECT_EQ(pack->readCount, reads);
  // The instancing flag has no effect on a repeated load: the scenes of a package that is already
  // listed are not instanced afterwards.
  EXPECT_TRUE(root->GetInstances().IsEmpty());
}

// With a header count of 0 the first header slot is looked up but not required to lead anywhere,
// so a package without headers is valid.
TEST_F(QyDataPackageTest, AnEmptyPackageLoads) {
  AddPackage("Empty", DataPackageBuilder().Build());
  QyDefFileNode* root = Load("Empty", QY_LOAD_INSTANCE_SCENES);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetHeaderCount(), 0u);
  EXPECT_TRUE(root->GetDefinitions().IsEmpty());
  EXPECT_TRUE(root->GetInstances().IsEmpty());
}

TEST_F(QyDataPackageTest, InstancesTheScenesUnderTheParentOrTheWindow) {
  AddPackage("Room", RoomPackage().Build());
  // The same image needs a second name, because loading "Room" again would only return the package
  // already listed and instance nothing.
  AddPackage("Other", RoomPackage().Build());
  QyNodePtr parent(new PackageTestNode);
  QyNodePtr earlier(new PackageTestNode);
  auto* parentNode = static_cast<QySgNode*>(parent.Get());
  auto* earlierNode = static_cast<QySgNode*>(earlier.Get());
  ASSERT_TRUE(parentNode->AddChild(earlierNode));
  // Kept for comparison after the load: registering the new instances must not reach this older
  // sibling and mark it too.
  const std::uint32_t earlierFlags = earlierNode->GetBaseFlags();

  QyNodePtr last;
  QyDefFileNode* root = Load("Room", QY_LOAD_INSTANCE_SCENES, nullptr, parentNode, &last);
  ASSERT_NE(root, nullptr);
  // Each scene instanced once, each as the parent's first child in turn.
  EXPECT_EQ(Names(root->GetInstances()), (std::vector<std::string>{"Room:0", "Lamp:0", "Hall:0"}));
  // The caller's pointer receives the instance made last, which is that of the last scene header,
  // "Hall".
  ASSERT_NE(last.Get(), nullptr);
  EXPECT_STREQ(last->GetName(), "Hall:0");
  // Room's instance goes in front of the earlier child and Hall's in front of Room's, giving Hall,
  // Room, earlier. Lamp's instance hangs below Room's and so is not among them.
  QySgNode* first = parentNode->GetFirstChild();
  ASSERT_NE(first, nullptr);
  EXPECT_STREQ(first->GetName(), "Hall:0");
  ASSERT_NE(first->GetNextSibling(), nullptr);
  EXPECT_STREQ(first->GetNextSibling()->GetName(), "Room:0");
  EXPECT_EQ(first->GetNextSibling()->GetNextSibling(), earlierNode);
  for (const QyNodePtr& instance : root->GetInstances()) {
    // The mask tests three bits and expects one: AddInstanceTree sets the instance bit and clears
    // the unlisted bit, and an instance is no loaded block, so the "from file" bit stays off.
    EXPECT_EQ(instance->GetBaseFlags() & (kAutoInstance | kUnlisted | kFromFile), kAutoInstance)
        << instance->GetName();
  }
  // The parent's earlier child is no instance of the package.
  EXPECT_EQ(earlierNode->GetBaseFlags(), earlierFlags);

  // Into a window, as scene roots; the parent is then not used.
  QyNodePtr window(new QySgWindowBaseNode);
  auto* windowNode = static_cast<QySgWindowBaseNode*>(window.Get());
  QyDefFileNode* other = Load("Other", QY_LOAD_INSTANCE_SCENES, windowNode, parentNode, nullptr);
  ASSERT_NE(other, nullptr);
  // A window lists its scene roots in the order they were instanced, the reverse of what the
  // parent's children show.
  EXPECT_EQ(Names(windowNode->GetSceneRoots()), (std::vector<std::string>{"Room:0", "Hall:0"}));
  // Two roots but three instances, since Lamp's instance below Room is registered with the package
  // as well.
  EXPECT_EQ(other->GetInstances().GetCount(), 3u);
  EXPECT_EQ(parentNode->GetFirstChild(), first);
  parentNode->Destroy(1);  // a tree's links hold each other
}

TEST_F(QyDataPackageTest, APackageEndsWithItsLastOutsideHolder) {
  AddPackage("Room", RoomPackage().Build());
  AddPackage("Kept", RoomPackage().Build());
  QyNodePtr parent(new PackageTestNode);
  QyNodePtr earlier(new PackageTestNode);
  auto* parentNode = static_cast<QySgNode*>(parent.Get());
  ASSERT_TRUE(parentNode->AddChild(static_cast<QySgNode*>(earlier.Get())));
  ASSERT_NE(Load("Room", QY_LOAD_INSTANCE_SCENES, nullptr, parentNode), nullptr);
  // This pointer makes a third reference, beside the block's own and the file manager's list. It
  // is what keeps "Kept" alive through the shutdown.
  QyNodePtr kept(Load("Kept"));
  ASSERT_NE(kept.Get(), nullptr);
  // Each of the two packages has one resource, that of its "Lamp".
  EXPECT_EQ(PackageTestResource::alive, m_resourcesBefore + 2);

  // Shutdown lets go of the packages only the list holds: their
  // definitions, instances and resources go with them.
  m_files.Shutdown();
  EXPECT_EQ(m_files.GetFirstDefNode(), kept.Get());
  EXPECT_EQ(PackageTestResource::alive, m_resourcesBefore + 1);
  // Both packages built definitions of the same names. One set of three is left, that of the
  // package still held.
  EXPECT_EQ(TestDefinitionNames(), (std::vector<std::string>{"Room", "Lamp", "Hall"}));
  EXPECT_EQ(parentNode->GetFirstChild(), earlier.Get());  // the instances are detached, the rest stays
  EXPECT_EQ(parentNode->GetFirstChild()->GetNextSibling(), nullptr);

  // The last outside holder's release leaves the block's own reference: the package ends.
  m_files.RemoveDefNode(static_cast<QyDefNode*>(kept.Get()));
  // Of the three references the list's went with the removal, so this release goes from two to
  // one, and the release that leaves one ends a loaded object.
  kept.Release();
  EXPECT_EQ(PackageTestResource::alive, m_resourcesBefore);
  EXPECT_TRUE(TestDefinitionNames().empty());
  parentNode->Destroy(1);  // a tree's links hold each other
}

TEST_F(QyDataPackageTest, ParentIndicesThatLeadNowhereGiveNoParent) {
  DataPackageBuilder builder;
  builder.Add(DataPackageBuilder::Header(kTestSceneHeaderTag, "A"));
  // Ten headers are added in all, so index 70 is beyond the list.
  builder.Add(DataPackageBuilder::Header(kTestSceneHeaderTag, "Beyond", 70));
  builder.Add(DataPackageBuilder::Header(kTestSceneHeaderTag, "Own", 2));
  // D names E and E names D. D comes first and is linked under E; when E's turn comes, AddChild
  // refuses to put it under its own child. The walk up the parents ends as well, because it stops
  // at an index it has already marked for this header.
  builder.Add(DataPackageBuilder::Header(kTestSceneHeaderTag, "D", 4));
  builder.Add(DataPackageBuilder::Header(kTestSceneHeaderTag, "E", 3));  // would close a loop
  // Only -1 stands for "no parent". As an unsigned index -5 is 4294967291, which is beyond any
  // list, so it gives none either.
  builder.Add(DataPackageBuilder::Header(kTestSceneHeaderTag, "Negative", -5));
  builder.Add(DataPackageBuilder::Header(kTestSceneHeaderTag, "G", 0));
  builder.Add(DataPackageBuilder::Header(kTestSceneHeaderTag, "H", 0));
  builder.Add(DataPackageBuilder::Header(QyMakeTag('X', 'X', 'X', 'X'), "Unknown"));
  // Index 8 is within the list, but its header has no known class and so no definition to hang
  // this one under.
  builder.Add(DataPackageBuilder::Header(kTestSceneHeaderTag, "UnderUnknown", 8));
  AddPackage("Tree", builder.Build());
  QyDefFileNode* root = Load("Tree");
  ASSERT_NE(root, nullptr);
  // Reads the header's definition without a null check, so it must not be asked about index 8,
  // which has none.
  auto parentOf = [&](std::uint32_t index) -> std::string {
    const QyDefNode* parent = root->GetHeaderDefinition(index)->GetParent();
    return parent ? parent->GetName() : "-";
  };
  EXPECT_EQ(parentOf(1), "-");
  EXPECT_EQ(parentOf(2), "-");
  EXPECT_EQ(parentOf(3), "E");
  EXPECT_EQ(parentOf(4), "-");
  EXPECT_EQ(parentOf(5), "-");
  EXPECT_EQ(parentOf(6), "A");
  EXPECT_EQ(parentOf(7), "A");
  EXPECT_EQ(parentOf(9), "-");
  // Children keep header order: G is first below A and H follows it.
  EXPECT_EQ(root->GetHeaderDefinition(0)->GetFirstChild()->GetNextSibling(), root->GetHeaderDefinition(7));
}

TEST_F(QyDataPackageTest, NestingDeeperThanTheLimitStaysUnlinkedAndEachSceneIsInstancedOnce) {
  // 2,000 scenes, each under the one before: the chain is linked down to the
  // depth limit, the rest stay roots; every scene is instanced exactly once.
  constexpr std::uint32_t kScenes = 2000;
  DataPackageBuilder builder;
  builder.Add(DataPackageBuilder::Header(kTestSceneHeaderTag, "S0"));
  for (std::uint32_t i = 1; i < kScenes; ++i) {
    // Header i names i - 1, so it has exactly i ancestors: S256 has 256 and S257 has 257.
    builder.Add(DataPackageBuilder::Header(kTestSceneHeaderTag, "S" + std::to_string(i),
                                           static_cast<std::int32_t>(i - 1)));
  }
  AddPackage("Deep", builder.Build());
  QyNodePtr parent(new PackageTestNode);
  auto* parentNode = static_cast<QySgNode*>(parent.Get());
  QyDefFileNode* root = Load("Deep", QY_LOAD_INSTANCE_SCENES, nullptr, parentNode);
  ASSERT_NE(root, nullptr);
  constexpr std::uint32_t kLimit = QyDefFileNode::kMaxDefinitionDepth;
  // 256 steps are still within the limit. At 257 the walk breaks off and the header stays a root,
  // and so does every later one, because each walk follows the stored indices and not the links
  // already made.
  EXPECT_NE(root->GetHeaderDefinition(kLimit)->GetParent(), nullptr);
  EXPECT_EQ(root->GetHeaderDefinition(kLimit + 1)->GetParent(), nullptr);
  EXPECT_EQ(root->GetHeaderDefinition(kScenes - 1)->GetParent(), nullptr);
  for (std::uint32_t i = 0; i < kScenes; ++i) {
    // A scene linked under another could be instanced twice, through its parent and by itself, and
    // an unlinked one could be left out; exactly one instance rules out both.
    ASSERT_EQ(root->GetHeaderDefinition(i)->GetInstances().GetCount(), 1u) << i;
  }
  // The parent's tree is taken apart explicitly, because parent and child links hold references to
  // each other and dropping the outer pointer would not free it.
  parentNode->Destroy(1);
}

TEST_F(QyDataPackageTest, RootCamerasHangUnderTheAreaThatHoldsThem) {
  auto* excluded = new QyDefAreaNode;
  // Large enough to contain each camera position used below, so the "Outside" camera would land
  // here if the search did not skip this area.
  excluded->GetBounds().SetFromPoints({-100, -100, -100}, {100, 100, 100});
  excluded->SetBaseFlags(excluded->GetBaseFlags() | 0x10000000);
  auto* area = new QyDefAreaNode;
  area->GetBounds().SetFromPoints({0, 0, 0}, {10, 10, 10});
  // An existing child, there to show that a camera is put in front of the children an area already
  // has.
  auto* present = new QyDefAreaNode;
  ASSERT_TRUE(area->AddChild(present));
  m_areas.AddDefNode(area);
  m_areas.AddDefNode(excluded);  // first in the list, but left out

  DataPackageBuilder builder;
  builder.Add(DataPackageBuilder::Header(kTestSceneHeaderTag, "Scene"));
  Chunk camera = DataPackageBuilder::Header(kTestCameraHeaderTag, "Camera");
  camera.instanceSize = kTestCameraHeaderSize;
  // The three cameras differ only in name, position and parent. They follow "Scene" in the list,
  // so their indices are 1, 2 and 3.
  Chunk inside = camera;
  inside.name = "Inside";
  inside.fields = StoredPosition(10, 5, 0);  // on the box's face: inside
  Chunk outside = camera;
  outside.name = "Outside";
  // One unit beyond the box in x, and inside the excluded area only.
  outside.fields = StoredPosition(11, 5, 0);
  Chunk parented = camera;
  parented.name = "Parented";
  parented.parentIndex = 0;
  // This position is inside the area, yet the camera goes under "Scene": only headers with parent
  // index -1 are placed by position.
  parented.fields = StoredPosition(5, 5, 5);
  builder.Add(inside);
  builder.Add(outside);
  builder.Add(parented);
  AddPackage("Cameras", builder.Build());
  QyDefFileNode* root = Load("Cameras");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(area->GetFirstChild(), root->GetHeaderDefinition(1));
  EXPECT_EQ(area->GetFirstChild()->GetNextSibling(), present);
  EXPECT_EQ(root->GetHeaderDefinition(2)->GetParent(), nullptr);
  EXPECT_EQ(root->GetHeaderDefinition(3)->GetParent(), root->GetHeaderDefinition(0));
  EXPECT_EQ(excluded->GetFirstChild(), nullptr);
}

TEST_F(QyDataPackageTest, WorkspaceAndProjectNamesAreNotLoadedAsPackages) {
  const Image image = RoomPackage().Build();
  // The images are all valid, so the name's ending is the only thing that can cause a refusal.
  for (const char* name : {"Set.qvw", "Set.QVP", "Set.Qvx"}) AddPackage(name, image);
  // The two endings are recognised in either letter case, while "Set.Qvx" is close to them but
  // loads as an ordinary package.
  EXPECT_EQ(Load("Set.qvw"), nullptr);
  EXPECT_EQ(Load("Set.QVP"), nullptr);
  EXPECT_NE(Load("Set.Qvx"), nullptr);
}

TEST_F(QyDataPackageTest, ANameFillsTheBufferAtMost) {
  // Names this long only fit on disk (a pack keeps names under 256
  // characters): three folders of the data root hold the package.
  TempDirectory temp;
  const std::string a(200, 'a');
  const std::string b(200, 'b');
  std::filesystem::create_directories(temp.Path() + "/Data/" + a + "/" + b);
  const std::string base = "Data\\" + a + "\\" + b + "\\";
  // The folders take 5 + 201 + 201 = 407 characters, which leaves 100 for the file's own name.
  const std::string longest = base + std::string(QyFileManager::MAX_PACKAGE_NAME - base.size(), 'c');
  ASSERT_EQ(longest.size(), 507u);
  const Image image = RoomPackage().Build();
  // The file with the longer name is written too, so that its refusal below is due to the length
  // and not to a missing file.
  for (const std::string& name : {longest, longest + "c"}) {
    std::string path = temp.Path() + "/" + name + ".Qpc";
    // Package names use backslashes, but the test writes its files with forward slashes.
    std::replace(path.begin(), path.end(), '\\', '/');
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is loaded.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
  }
  const std::filesystem::path previous = std::filesystem::current_path();
  // The package names are relative, so the folder tree has to be the current directory. That
  // setting belongs to the whole process and is put back below; the checks in between are EXPECT,
  // since an ASSERT would return without restoring it.
  std::filesystem::current_path(temp.Path());
  // The refused name goes first, because ExpectNothingKept needs an empty package list.
  EXPECT_EQ(m_files.LoadFile((longest + "c").c_str(), 0, nullptr, nullptr, nullptr), nullptr);
  ExpectNothingKept("one character too many");
  EXPECT_NE(m_files.LoadFile(longest.c_str(), 0, nullptr, nullptr, nullptr), nullptr);
  std::filesystem::current_path(previous);
}

// Where the fix-up entry for a slot of the root block lies in the image.
std::uint32_t FixupEntryFor(const Image& image, const DataPackageBuilder& builder, std::uint32_t slot) {
  // Entries are 12 bytes long, with the slot's offset at byte 4 and its target at byte 8. The
  // entry's own offset is returned, so callers add 8 to redirect the slot.
  for (std::uint32_t i = 0; i < builder.FixupCount(); ++i) {
    const std::uint32_t entry = builder.FixupTableOffset() + 12 * i;
    if (DataPackageBuilder::GetU32(image, entry + 4) == slot) return entry;
  }
  // ADD_FAILURE does not end the test, so a value still has to be returned.
  ADD_FAILURE() << "no fix-up entry for slot " << slot;
  return 0;
}

// Appends bytes to the root block (moving nothing: the package has no
// resource blocks) and points the slot at them.
void PointSlotAtAppendedBytes(Image& image, const DataPackageBuilder& builder, std::uint32_t slot,
                              const std::string& bytes) {
  // The root block starts at offset 0 of the image, so the old image size is also the offset of
  // the new bytes within the block.
  const auto at = static_cast<std::uint32_t>(image.size());
  image.insert(image.end(), bytes.begin(), bytes.end());
  // The block has to grow with the image. Otherwise the new bytes would lie outside it, and the
  // package would be refused for that instead of for what the bytes contain.
  DataPackageBuilder::PutU32(image, DataPackageBuilder::kRootBlockSize,
                             static_cast<std::uint32_t>(image.size()));
  DataPackageBuilder::PutU32(image, FixupEntryFor(image, builder, slot) + 8, at);
}

TEST_F(QyDataPackageTest, RefusesMalformedPackagesAndKeepsNothing) {
  using Damage = std::function<void(Image&, DataPackageBuilder&)>;
  auto put = [](std::uint32_t offset, std::uint32_t value) {
    // Offset and value are captured by copy, because the returned function runs long after this
    // call has ended.
    return [=](Image& image, DataPackageBuilder&) { DataPackageBuilder::PutU32(image, offset, value); };
  };
  struct Case {
    const char* what;
    // Changes bytes of the finished image; `prepare` changes the builder before it builds. A case
    // may use either or both.
    Damage damage;
    std::function<void(DataPackageBuilder&)> prepare = nullptr;
  } cases[] = {
      {"empty file", [](Image& image, DataPackageBuilder&) { image.clear(); }},
      {"shorter than a block head", [](Image& image, DataPackageBuilder&) { image.resize(23); }},
      {"not a package root", put(8, QyMakeTag('Q', 'M', 'D', 'X'))},
      {"block size below the head", put(DataPackageBuilder::kRootBlockSize, 20)},
      {"block size below the class's", put(DataPackageBuilder::kRootBlockSize, 311)},
      {"block size beyond the file",
       [](Image& image, DataPackageBuilder&) {
         // The smallest excess: the block claims one byte more than the file holds.
         DataPackageBuilder::PutU32(image, DataPackageBuilder::kRootBlockSize,
                                    static_cast<std::uint32_t>(image.size() + 1));
       }},
      {"instance size of no class", put(DataPackageBuilder::kRootInstanceSize, 300)},
      {"version 25", put(DataPackageBuilder::kRootVersion, 25)},
      {"no stored reference", put(DataPackageBuilder::kRootRefCount, 0)},
      {"references from nowhere", put(DataPackageBuilder::kRootRefCount, 2)},
      {"not from a file", put(32, QY_BASEFLAG_DEFAULT)},
      {"stored definitions", put(DataPackageBuilder::kRootDefinitions, 1)},
      {"stored instances", put(DataPackageBuilder::kRootInstances + 4, 4)},
      {"fix-up table beyond the block", put(DataPackageBuilder::kRootFixupCount, 0x10000000)},
      {"fix-up slot outside the block",
       [](Image& image, DataPackageBuilder& b) {
         // A slot is 8 bytes long, and only 4 are left at this offset.
         DataPackageBuilder::PutU32(image, b.FixupTableOffset() + 4, b.RootSize() - 4);
       }},
      {"fix-up target outside the block",
       [](Image& image, DataPackageBuilder& b) {
         DataPackageBuilder::PutU32(image, b.FixupTableOffset() + 8, b.RootSize() + 1);
       }},
      {"name at the block's end",
       [](Image& image, DataPackageBuilder& b) {
         // Slot 40 is the root's name. A target equal to the block's size leaves no byte for the
         // text, not even its end.
         DataPackageBuilder::PutU32(image, FixupEntryFor(image, b, 40) + 8, b.RootSize());
       }},
      {"name without terminator",
       [](Image& image, DataPackageBuilder& b) { PointSlotAtAppendedBytes(image, b, 40, "abc"); }},
      {"header name without terminator",
       [](Image& image, DataPackageBuilder& b) {
         // The same unterminated text as in the case before, but reached through a header, so it
         // is the root's walk along the header list that has to notice it.
         PointSlotAtAppendedBytes(image, b, b.HeaderOffset(1) + DataPackageBuilder::kHeaderName, "abc");
       }},
      {"more headers than the list holds", nullptr, [](DataPackageBuilder& b) { b.HeaderCount(3); }},
      {"header list coming back",
       [](Image& image, DataPackageBuilder& b) {
         // Header 1's next slot leads back to header 0.
         DataPackageBuilder::PutU32(
             image, FixupEntryFor(image, b, b.HeaderOffset(1) + DataPackageBuilder::kHeaderNext) + 8,
             b.HeaderOffset(0));
       },
       [](DataPackageBuilder& b) { b.Add(DataPackageBuilder::Header(kTestSceneHeaderTag, "Third")); }},
      {"header partly outside the block",
       [](Image& image, DataPackageBuilder& b) {
         // Leaves 80 bytes for a header whose stored form takes 88.
         DataPackageBuilder::PutU32(image, FixupEntryFor(image, b, DataPackageBuilder::kRootFirstHeader) + 8,
                                    b.RootSize() - 80);
       }},
      {"header's own fields outside the block",
       [](Image& image, DataPackageBuilder& b) {
         // The header starts some way into the block, so a size equal to the whole block's runs
         // past its end.
         DataPackageBuilder::PutU32(image, b.HeaderOffset(0) + DataPackageBuilder::kHeaderInstanceSize,
                                    b.RootSize());
       }},
  };
  int index = 0;
  for (const Case& c : cases) {
    DataPackageBuilder builder;
    builder.StoredName("stored");
    builder.Add(DataPackageBuilder::Header(kTestSceneHeaderTag, "First"));
    builder.Add(DataPackageBuilder::Header(kTestSceneHeaderTag, "Second", 0));
    // Runs before Build because it affects the layout. For the looping list the added third header
    // raises the count to 3, so the changed link is followed: header 0, header 1, then header 0
    // again, which is refused as listed twice.
    if (c.prepare) c.prepare(builder);
    Image image = builder.Build();
    if (c.damage) c.damage(image, builder);
    // Packs from earlier cases stay with the manager, so a reused name could be answered by an
    // earlier image.
    const std::string name = "Bad" + std::to_string(index++);
    AddPackage(name, image);
    EXPECT_EQ(Load(name, QY_LOAD_INSTANCE_SCENES), nullptr) << c.what;
    ExpectNothingKept(c.what);
  }
  EXPECT_EQ(Load("Missing"), nullptr);
  ExpectNothingKept("no file");
}

TEST_F(QyDataPackageTest, DropsResourcesThatCannotBeReadAndKeepsTheirDefinitionsAsRoots) {
  constexpr std::uint32_t kLamp = 1;
  using Damage = std::function<void(Image&, DataPackageBuilder&)>;
  auto atResource = [](std::uint32_t field, std::uint32_t value) {
    return [=](Image& image, DataPackageBuilder& b) {
      // Field offsets count from the start of the resource block: tag at 8, block size at 12,
      // instance size at 20, base flags at 32, reference count at 60.
      DataPackageBuilder::PutU32(image, b.ResourceOffset(kLamp) + field, value);
    };
  };
  // The new data offset is given relative to the end of the file: 1 lies beyond it, and -23 leaves
  // 23 bytes, one fewer than a block head needs.
  auto dataOffset = [](std::int64_t fromEnd) {
    return [=](Image& image, DataPackageBuilder& b) {
      DataPackageBuilder::PutU32(
          image, b.HeaderOffset(kLamp) + DataPackageBuilder::kHeaderDataOffset,
          static_cast<std::uint32_t>(static_cast<std::int64_t>(image.size()) + fromEnd));
    };
  };
  struct Case {
    const char* what;
    Damage damage;
    // A valid block unless the case brings its own. The two that do use registered classes that
    // are no resources, so the object is made and then fails the cast to QyResNode.
    Image resource = DataPackageBuilder::ResourceBlock(kTestResourceTag, kTestResourceSize, {}, "Mesh");
  } cases[] = {
      {"data offset beyond the file", dataOffset(1)},
      {"data offset without room for a block head", dataOffset(-23)},
      {"block beyond the file",
       [](Image& image, DataPackageBuilder& b) {
         // The block's size is set to one byte more than remains in the file after its start.
         const std::uint32_t at = b.ResourceOffset(kLamp);
         DataPackageBuilder::PutU32(image, at + 12, static_cast<std::uint32_t>(image.size()) - at + 1);
       }},
      {"block size below the head", atResource(12, 20)},
      {"block smaller than its class", atResource(12, kTestResourceSize - 1)},
      {"class of no manager", atResource(8, QyMakeTag('Z', 'Z', 'Z', 'Z'))},
      {"instance size of no class", atResource(20, kTestResourceSize + 4)},
      {"no stored reference", atResource(60, 0)},
      {"not from a file", atResource(32, QY_BASEFLAG_DEFAULT)},
      {"fix-up slot outside the block",
       [](Image& image, DataPackageBuilder&) {
         // The name's entry is the last 12 bytes of the file; its field offset:
         DataPackageBuilder::PutU32(image, image.size() - 8, 0x7FFFFFF0);
       }},
      {"name without terminator",
       [](Image& image, DataPackageBuilder&) {
         // The name's target at the very end of the block.
         DataPackageBuilder::PutU32(image, image.size() - 4, static_cast<std::uint32_t>(image.size()));
       }},
      {"block of a definition class", nullptr, DataPackageBuilder::ResourceBlock(kTestDefinitionTag, 184)},
      {"block of a package root", nullptr,
       DataPackageBuilder::ResourceBlock(QyMakeTag('Q', 'M', 'D', 'F'), 312)},
  };
  int index = 0;
  for (const Case& c : cases) {
    DataPackageBuilder builder;
    builder.Add(DataPackageBuilder::Header(kTestSceneHeaderTag, "Room"));
    Chunk lamp = DataPackageBuilder::Header(kTestValueHeaderTag, "Lamp", 0);
    lamp.instanceSize = kTestValueHeaderSize;
    lamp.resource = c.resource;
    builder.Add(lamp);
    Image image = builder.Build();
    if (c.damage) c.damage(image, builder);
    const std::string name = "Res" + std::to_string(index++);
    AddPackage(name, image);
    QyDefFileNode* root = Load(name);
    // Unlike damage to the root block, a bad resource does not refuse the package; only the
    // resource is lost.
    ASSERT_NE(root, nullptr) << c.what;
    QyDefNode* definition = root->GetHeaderDefinition(kLamp);
    ASSERT_NE(definition, nullptr) << c.what;
    EXPECT_EQ(definition->GetResource(), nullptr) << c.what;
    EXPECT_EQ(definition->GetParent(), nullptr) << c.what;
    // The index is reset while the headers are built, before the linking pass reads it, and that
    // is why Lamp does not end up under Room.
    EXPECT_EQ(root->GetHeader(kLamp)->GetParentIndex(), -1) << c.what;
    EXPECT_EQ(root->GetHeaderDefinition(0)->GetFirstChild(), nullptr) << c.what;
    // Covers the cases where a resource object was already made when its block was refused: that
    // object has to be freed again.
    EXPECT_EQ(PackageTestResource::alive, m_resourcesBefore) << c.what;
  }
}

TEST_F(QyDataPackageTest, RefusalsSayWhatWasRefusedAndWhere) {
  TestPlatform desktop;
  // Makes `desktop` the current platform for this scope, so the refusal text is recorded where the
  // test can read it.
  platform::CurrentPlatformScope current(desktop);
  constexpr std::uint32_t kLamp = 1;
  struct Case {
    const char* what;
    std::function<void(Image&, DataPackageBuilder&)> damage;
    std::string line;  // with "@" for the offset of the lamp's resource block
  } cases[] = {
      {"header count beyond the block",
       [](Image& image, DataPackageBuilder&) {
         // More headers than the block has bytes, which is refused before the list is walked. The
         // message names the offset of the count itself.
         DataPackageBuilder::PutU32(image, DataPackageBuilder::kRootHeaderCount, 0x7FFFFFFF);
       },
       "header count beyond the block at offset 240"},
      {"stored definitions",
       [](Image& image, DataPackageBuilder&) {
         DataPackageBuilder::PutU32(image, DataPackageBuilder::kRootDefinitions, 1);
       },
       "stored array not empty at offset 264"},
      {"resource of no class",
       [](Image& image, DataPackageBuilder& b) {
         DataPackageBuilder::PutU32(image, b.ResourceOffset(kLamp) + 8, QyMakeTag('Z', 'Z', 'Z', 'Z'));
       },
       "resource block of no registered class at offset @"},
  };
  int index = 0;
  for (const Case& c : cases) {
    DataPackageBuilder builder;
    builder.Add(DataPackageBuilder::Header(kTestSceneHeaderTag, "Room"));
    Chunk lamp = DataPackageBuilder::Header(kTestValueHeaderTag, "Lamp", 0);
    lamp.instanceSize = kTestValueHeaderSize;
    lamp.resource = DataPackageBuilder::ResourceBlock(kTestResourceTag, kTestResourceSize, {}, "Mesh");
    builder.Add(lamp);
    Image image = builder.Build();
    c.damage(image, builder);
    const std::string name = "Why" + std::to_string(index++);
    AddPackage(name, image);
    // Cleared just before the load, so that text from an earlier case cannot satisfy the search.
    desktop.ClearRecords();
    // The result is not checked, because the cases differ: the first two refuse the package, the
    // third only drops a resource.
    Load(name);
    std::string line = c.line;
    // The resource's offset is known only once the builder has laid out the package, so the
    // expected text is completed here.
    if (line.back() == '@') line.replace(line.size() - 1, 1, std::to_string(builder.ResourceOffset(kLamp)));
    EXPECT_NE(desktop.debugText().find("QyDefFileNode refused \""), std::string::npos) << c.what;
    // The package's name stands between the two searched parts and is not checked. The line break
    // at the end keeps "offset 240" from matching a longer number.
    EXPECT_NE(desktop.debugText().find("\": " + line + "\n"), std::string::npos) << c.what << "\n"
                                                                                 << desktop.debugText();
  }
}

TEST_F(QyDataPackageTest, EntriesDeclaringMoreThanThePackHoldsCostNoMemoryForIt) {
  // The package's pack entry declares far more than the pack holds, and a
  // block head declares a block to match: the root block is refused, or the
  // resource is dropped, without memory for the declared bytes.
  constexpr std::uint32_t kLamp = 1;
  constexpr std::uint32_t kHugeBlock = 0x7FFFFF00;
  int index = 0;
  // The refused roots first, while nothing else is loaded.
  for (const bool root : {true, false}) {
    // Both lengths exceed kHugeBlock, so for the root, which starts at offset 0, the declared
    // block would fit the declared file. The bytes really present have to settle it.
    for (const std::uint32_t declared : {0xFFFFFFFFu, 0x80000000u}) {
      DataPackageBuilder builder;
      builder.Add(DataPackageBuilder::Header(kTestSceneHeaderTag, "Room"));
      Chunk lamp = DataPackageBuilder::Header(kTestValueHeaderTag, "Lamp", 0);
      lamp.instanceSize = kTestValueHeaderSize;
      lamp.resource = DataPackageBuilder::ResourceBlock(kTestResourceTag, kTestResourceSize, {}, "Mesh");
      builder.Add(lamp);
      Image image = builder.Build();
      // Sets the size field of one block head, the root's or the resource's; everything else stays
      // valid.
      DataPackageBuilder::PutU32(
          image, root ? DataPackageBuilder::kRootBlockSize : builder.ResourceOffset(kLamp) + 12, kHugeBlock);
      const std::string name = "Huge" + std::to_string(index++);
      m_packs.AddPack(QyString(name.c_str()),
                      new MemoryFile(PackWriter()
                                         .AddDeclaring("C:\\Prep\\Data\\Scenes\\" + name + ".Qpc",
                                                       std::string(image.begin(), image.end()), declared)
                                         .Build()));
      const std::string what = name + (root ? " root" : " resource");
      // Starts after the image and its pack are built, so only memory taken by the load is
      // measured.
      PeakMemoryScope memory;
      QyDefFileNode* loaded = Load(name);
      // Where the peak cannot be measured only this check is skipped; the checks of the result
      // still run.
      if (memory.Usable()) {
        // The limit is 64 MiB, against the nearly 2 GiB that the block head declares.
        EXPECT_LT(memory.GrowthBytes(), 64u << 20) << what;
      }
      if (root) {
        EXPECT_EQ(loaded, nullptr) << what;
        ExpectNothingKept(what);
      } else {
        ASSERT_NE(loaded, nullptr) << what;
        ASSERT_NE(loaded->GetHeaderDefinition(kLamp), nullptr) << what;
        EXPECT_EQ(loaded->GetHeaderDefinition(kLamp)->GetResource(), nullptr) << what;
        EXPECT_EQ(PackageTestResource::alive, m_resourcesBefore) << what;
      }
    }
  }
}

TEST_F(QyDataPackageTest, RandomByteFlipsNeverBreakTheLoader) {
  // A package with every kind of header and a resource, flipped one byte at
  // a time in the pack that holds it, loaded with its scenes instanced and
  // let go again.
  DataPackageBuilder builder = RoomPackage();
  Chunk camera = DataPackageBuilder::Header(kTestCameraHeaderTag, "Camera");
  camera.instanceSize = kTestCameraHeaderSize;
  // Lies inside the area added below, so the rounds also exercise placing a camera under an area
  // and taking it out again.
  camera.fields = StoredPosition(1, 2, 3);
  builder.Add(camera);
  const Image valid = builder.Build();
  MemoryFile* pack = AddPackage("Flip", valid);
  // Finds where the image lies within the pack, so that flips hit the package and not the pack's
  // own tables. If it were not found, the search would give the end and the next check would fail.
  const auto at =
      std::search(pack->bytes.begin(), pack->bytes.end(), valid.begin(), valid.end()) - pack->bytes.begin();
  ASSERT_LT(static_cast<std::size_t>(at), pack->bytes.size());
  auto* area = new QyDefAreaNode;
  area->GetBounds().SetFromPoints({-10, -10, -10}, {10, 10, 10});
  m_areas.AddDefNode(area);
  QyNodePtr parent(new PackageTestNode);
  auto* parentNode = static_cast<QySgNode*>(parent.Get());

  // The seed is fixed and the standard defines this generator's output, so every run makes the
  // same flips and a reported index can be reproduced.
  std::mt19937 random(20240601);
  int loaded = 0;
  for (int i = 0; i < 1000; ++i) {
    // Restores the whole image first, so each round differs from the valid package in exactly one
    // byte.
    std::copy(valid.begin(), valid.end(), pack->bytes.begin() + at);
    const std::size_t index = random() % valid.size();
    // The mask is between 1 and 255 and never 0, so the byte is certain to change.
    pack->bytes[static_cast<std::size_t>(at) + index] ^= static_cast<std::uint8_t>(1 + random() % 255);
    // The same name can be loaded each round because the list is emptied right after, which makes
    // the file manager read the changed bytes again.
    if (Load("Flip", QY_LOAD_INSTANCE_SCENES, nullptr, parentNode)) ++loaded;
    // Whatever was built goes with the package.
    m_files.DestroyDefNodes();
    ASSERT_EQ(m_tests.GetFirstDefNode(), nullptr) << "flip at " << index;
    ASSERT_EQ(m_tests.GetFirstSgNode(), nullptr) << "flip at " << index;
    // The one parent serves all rounds, so an instance left behind would still be hanging here in
    // the next one.
    ASSERT_EQ(parentNode->GetFirstChild(), nullptr) << "flip at " << index;
    ASSERT_EQ(PackageTestResource::alive, m_resourcesBefore) << "flip at " << index;
  }
  // Both outcomes have to occur. If every load failed, the building code would go untested; if
  // none did, the flips would not be reaching anything the loader checks.
  EXPECT_GT(loaded, 0);
  EXPECT_LT(loaded, 1000);
}

}  // namespace
