/*
 * Builds data packages in memory, installs them as pack files and loads them through the file
 * manager, to check how a texture chunk becomes a definition with a resource image bound to it. A
 * test adds chunks to a builder, may damage the built bytes, and passes them to `Load`, which
 * returns the package's node. Definitions are then reached by chunk index through that node, or by
 * name through the texture manager's list. The window, the base paths and the managers must be
 * ready before a load, since the tests also look at device textures.
 */
#include "engine/draw/QyResTextureHeader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/QyDefFileNode.h"
#include "engine/core/QyFileManager.h"
#include "engine/draw/QyDefTextureNode.h"
#include "engine/draw/QyResTexture.h"
#include "engine/draw/QyTextureManager.h"
#include "tests/support/DataPackageBuilder.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/MaterialHeaderBuilder.h"
#include "tests/support/PackWriter.h"

namespace {

using Image = std::vector<std::uint8_t>;

// A 4 x 2 image of pixel-format key 1 (four bytes a texel), one level.
Image WallImage() {
  // The arguments are width, height, levels, format key and pixel byte count: 4 x 2 texels of 4
  // bytes are 32 bytes, exactly one level.
  return TextureImage(4, 2, 1, 1, 4 * 2 * 4);
}

// The engine with a focused main window (so textures get device textures)
// and the game's base paths.
class QyResTextureHeaderTest : public ::testing::Test {
 protected:
  // A fatal assertion here keeps the test body from running, so no test loads a package without a
  // window or managers.
  void SetUp() override {
    m_engine.App().GetBasePath(1) = "C:\\Prep";
    m_engine.App().GetBasePath(2) = "Data";
    ASSERT_TRUE(m_engine.OpenFocusedMainWindow());
    ASSERT_EQ(m_engine.App().InitManagers(), 1);
  }

  // Loads `image` as the package "Data\Textures\<name>"; null when refused.
  QyDefFileNode* Load(const std::string& name, const Image& image) {
    // The pack entry has the full path and extension, while the load asks without either: for
    // "wall", the entry is C:\Prep\Data\Textures\wall.Qpc and the request is Data\Textures\wall.
    // The entry must therefore match the base paths given in `SetUp`.
    PackWriter().Add("C:\\Prep\\Data\\Textures\\" + name + ".Qpc", image).Install(name);
    QyDefNode* loaded = QyFileManager::Find()->LoadFile(("Data\\Textures\\" + name).c_str(), 0, QyNodePtr(),
                                                        QyNodePtr(), nullptr);
    // The cast gives null for a refused load and also for a node of another class, so one null
    // check by the caller covers both.
    return dynamic_cast<QyDefFileNode*>(loaded);
  }

  // The texture manager's definitions of that name.
  static std::vector<QyDefTextureNode*> TexturesNamed(const char* name) {
    std::vector<QyDefTextureNode*> found;
    for (QyDefNode* d = QyTextureManager::Find()->GetFirstDefNode(); d; d = d->GetNextNode()) {
      // Unnamed definitions are skipped first, because strcmp needs two strings. A definition with
      // the right name but another class is added as null, so it still counts in the size and
      // callers check the pointer as well.
      if (d->GetName() && std::strcmp(d->GetName(), name) == 0)
        found.push_back(dynamic_cast<QyDefTextureNode*>(d));
    }
    return found;
  }

  HeadlessEngine m_engine;
};

TEST_F(QyResTextureHeaderTest, APackagedTextureIsListedWithBothNamesAndHoldsItsImage) {
  DataPackageBuilder builder;
  builder.Add(TextureChunk("Tex|wall", "wall.tga", WallImage()));
  QyDefFileNode* package = Load("wall", builder.Build());
  ASSERT_NE(package, nullptr);

  const std::vector<QyDefTextureNode*> listed = TexturesNamed("Tex|wall");
  ASSERT_EQ(listed.size(), 1u);
  QyDefTextureNode* texture = listed[0];
  ASSERT_NE(texture, nullptr) << "the definition is a texture definition";
  EXPECT_STREQ(texture->GetSecondName(), "wall.tga");
  // The same node must be reachable both ways: in the manager's list and as the definition of the
  // package's chunk 0.
  EXPECT_EQ(package->GetHeaderDefinition(0), texture);
  EXPECT_EQ(package->GetDefinitions().GetCount(), 1u);

  auto* resource = dynamic_cast<QyResTexture*>(texture->GetResource());
  ASSERT_NE(resource, nullptr);
  EXPECT_EQ(resource->GetOwner(), texture);
  EXPECT_EQ(resource->m_usWidth, 4u);
  EXPECT_EQ(resource->m_usHeight, 2u);
  EXPECT_EQ(resource->GetFormat(), platform::GpuFormat::A8R8G8B8);
  // The stored pixels reached the device texture: texel (1, 0) is bytes 4-7.
  ASSERT_NE(resource->GetDeviceTexture(0), 0u);
  std::int32_t pitch = 0;
  void* bits = nullptr;
  ASSERT_TRUE(resource->LockLevel0(pitch, bits));
  std::uint32_t texel = 0;
  std::memcpy(&texel, static_cast<const std::uint8_t*>(bits) + 4, 4);
  resource->UnlockLevel0();
  // The expected bytes 28, 35, 42 and 49 are 7 times their positions 4 to 7 in the image, put
  // together with the lowest address in the low byte. Row 0 is read, so the pitch is not needed.
  EXPECT_EQ(texel, 28u | (35u << 8) | (42u << 16) | (49u << 24));
}

TEST_F(QyResTextureHeaderTest, ABadImageLeavesItsTextureWithoutPixelsAndTheOthersIntact) {
  // One way to spoil a texture chunk. `keepsResource` separates images refused while being read,
  // which leave the definition without a resource, from those that are read but get no device
  // texture.
  struct Case {
    const char* what;
    // Damages the package image of the damaged chunk (index 0).
    std::function<void(Image&, const DataPackageBuilder&)> damage;
    Image image;
    bool keepsResource;
  };
  // Makes a damage step that overwrites one 32-bit word of image 0. The offset and value are
  // captured by copy because the step runs later, from the table.
  const auto imageWord = [](std::uint32_t offset, std::uint32_t value) {
    return [offset, value](Image& package, const DataPackageBuilder& builder) {
      DataPackageBuilder::PutU32(package, builder.ResourceOffset(0) + offset, value);
    };
  };
  const Case cases[] = {
      {"no image", {}, {}, false},
      {"data offset beyond the file",
       [](Image& package, const DataPackageBuilder& builder) {
         DataPackageBuilder::PutU32(package, builder.HeaderOffset(0) + DataPackageBuilder::kHeaderDataOffset,
                                    0x7FFFFFF0u);
       },
       WallImage(), false},
      {"image of another instance size", imageWord(20, 176), WallImage(), false},
      {"block size beyond the file", imageWord(12, 0x00FFFFFFu), WallImage(), false},
      {"fix-up table beyond the block", imageWord(68, 0x00FFFFFFu), WallImage(), false},
      {"pixel slot naming a place beyond the block",
       [](Image& package, const DataPackageBuilder& builder) {
         // The word at 68 gives the fix-up table's offset from the start of the image, so the
         // image offset is added again to reach the table in the package.
         const std::uint32_t image = builder.ResourceOffset(0);
         const std::uint32_t table = DataPackageBuilder::GetU32(package, image + 68);
         DataPackageBuilder::PutU32(package, image + table + 8, 0x00FFFFFFu);
       },
       WallImage(), false},
      // Read, but refused by the device step: it binds nothing.
      {"fewer pixels than its size", {}, TextureImage(64, 64, 1, 1, 16), true},
      {"size 0", {}, TextureImage(0, 4, 1, 1, 16), true},
      {"more levels than its size allows", {}, TextureImage(4, 4, 9, 1, 1024), true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DataPackageBuilder builder;
    builder.Add(TextureChunk("Tex|bad", std::nullopt, c.image));
    builder.Add(TextureChunk("Tex|good", std::nullopt, WallImage()));
    Image package = builder.Build();
    // An empty function tests false, so cases written with {} load their package as built. Damage
    // comes after `Build`, because it patches finished bytes at offsets the builder reports.
    if (c.damage) c.damage(package, builder);
    // The counter gives each case a file name of its own (bad0, bad1 and so on), so a case does
    // not ask for a path that an earlier one loaded.
    const std::string name = "bad" + std::to_string(n++);
    QyDefFileNode* loaded = Load(name, package);
    ASSERT_NE(loaded, nullptr);

    auto* bad = dynamic_cast<QyDefTextureNode*>(loaded->GetHeaderDefinition(0));
    ASSERT_NE(bad, nullptr);
    EXPECT_STREQ(bad->GetName(), "Tex|bad");
    auto* badResource = dynamic_cast<QyResTexture*>(bad->GetResource());
    EXPECT_EQ(badResource != nullptr, c.keepsResource);
    if (badResource) {
      EXPECT_EQ(badResource->GetDeviceTextureCount(), 0u);
    }

    // Chunk 1 is undamaged and must get its device texture in each case: a refused image may not
    // stop the rest of the package.
    auto* good = dynamic_cast<QyDefTextureNode*>(loaded->GetHeaderDefinition(1));
    ASSERT_NE(good, nullptr);
    auto* goodResource = dynamic_cast<QyResTexture*>(good->GetResource());
    ASSERT_NE(goodResource, nullptr);
    EXPECT_NE(goodResource->GetDeviceTexture(0), 0u);
  }
}

}  // namespace
