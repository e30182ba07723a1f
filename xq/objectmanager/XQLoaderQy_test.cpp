/*
 * Checks the loader at two depths. The plain tests use a loader alone or with a platform whose
 * file table decides what exists; the fixture's tests also start a headless engine and feed it
 * packages built in memory, so that definitions are really read and instanced. Failures are
 * checked by comparing the full text of the fatal error, so a change of wording in the loader must
 * be made here too.
 */
#include "xq/objectmanager/XQLoaderQy.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/QyWorkspaceManager.h"
#include "engine/particles/QyParticleManager.h"
#include "engine/scene/QySceneGraphManager.h"
#include "tests/support/DataPackageBuilder.h"
#include "tests/support/EntityResourceBuilder.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/MaterialHeaderBuilder.h"
#include "tests/support/PackWriter.h"
#include "tests/support/ProjectTestWorld.h"
#include "tests/support/SetLoadingPlatform.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/collision/XQCollisionLevel.h"
#include "xq/collision/XQCollisionUnitPolygonalQyDynamic.h"
#include "xq/graphics/XQTexture.h"
#include "xq/logic/XQLogicObject.h"
#include "xq/logic/XQProcess.h"
#include "xq/objectmanager/XQCollisionModel.h"
#include "xq/objectmanager/XQModelQy.h"

namespace {

TEST(XQLoaderQyTest, DirectoriesAreCopiedAtAnyLengthAndANullTextKeepsThem) {
  XQLoaderQy loader;
  // 2001 characters, to show that no fixed-size buffer cuts the text.
  const std::string longDirectory = std::string(2000, 'm') + "/";
  loader.SetModelDirectory(longDirectory.c_str());
  loader.SetTextureDirectory("textures/hall/");
  loader.SetModelDirectory(nullptr);
  loader.SetTextureDirectory(nullptr);
  EXPECT_EQ(loader.GetModelDirectory(), longDirectory);
  EXPECT_EQ(loader.GetTextureDirectory(), "textures/hall/");
  // An empty text is not null, so it does replace the directory; model files are then used as
  // given.
  loader.SetModelDirectory("");
  EXPECT_EQ(loader.GetModelDirectory(), "");
}

TEST(XQLoaderQyTest, NamesComeFromTheFilePart) {
  // The model name loses its folder and is cut at the last dot, while the texture name keeps its
  // folder and is cut at the first. That is why "crate.v2.qpc" gives "crate.v2" for one and
  // "crate" for the other, and why the dot in "dir.d/plain" matters only to the texture name.
  const struct {
    const char* file;
    const char* modelName;
    const char* textureName;
  } cases[] = {
      {"sets/hall/SECTOR_a.qvp", "SECTOR_a", "sets/hall/SECTOR_a"},
      {"C:\\data\\crate.v2.qpc", "crate.v2", "C:\\data\\crate"},
      {"wall.tga.dds", "wall.tga", "wall"},
      {".hidden.tga", ".hidden", ".hidden.tga"},  // a texture name's leading dot is not cut
      {"plain", "plain", "plain"},
      {"dir.d/plain", "plain", "dir"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(XQLoaderQy::ModelNameOfFile(c.file), c.modelName);
    EXPECT_EQ(XQLoaderQy::CutTextureName(c.file), c.textureName);
  }
}

TEST(XQLoaderQyTest, ASectorsCollisionModelHoldsOneDynamicUnitAtPolygonalLevel0) {
  XQLoaderQy loader;
  // The file name matches nothing and the name is null: neither argument is read.
  const std::unique_ptr<XQCollisionModel> model(loader.LoadCollisionModel("ignored", nullptr));
  // Polygonal levels are counted apart from the ordinary ones, so one count is 1 and the other
  // stays 0.
  ASSERT_EQ(model->GetNumSecondaryLevels(), 1u);
  EXPECT_EQ(model->GetNumLevels(), 0u);
  const XQCollisionLevel* level = model->GetLevel(POLYGONAL_COLLISION_LEVEL(0));
  ASSERT_NE(level, nullptr);
  ASSERT_EQ(level->GetNumUnits(), 1u);
  EXPECT_EQ(level->GetUnit(0)->GetKind(), 4);
  EXPECT_NE(dynamic_cast<XQCollisionUnitPolygonalQyDynamic*>(level->GetUnit(0)), nullptr);
  // A unit made directly belongs to the caller, unlike the one above, which was handed to its
  // level.
  const std::unique_ptr<XQCollisionUnitPolygonalQyDynamic> unit(loader.CreateDynamicCollisionUnit());
  EXPECT_NE(unit->GetModel(), nullptr);
}

TEST(XQLoaderQyTest, ASectorWithoutDataIsAModelWithoutEntity) {
  SetLoadingPlatform platform;
  XQLoaderQy loader;
  loader.SetModelDirectory("sets/hall/");
  // The platform's table is empty, so neither a workspace nor a package is found. With a null
  // owner that is not an error, and the model comes back with only its name.
  const std::unique_ptr<XQModel> named(loader.LoadModel("SECTOR_a.qvp", "SECTOR_a", nullptr, nullptr));
  ASSERT_NE(named, nullptr);
  EXPECT_STREQ(named->GetName(), "SECTOR_a");
  EXPECT_EQ(named->GetEntity().Get(), nullptr);
  // Without a name the model is named after its file.
  const std::unique_ptr<XQModel> unnamed(loader.LoadModel("sub\\crate.lid.qvp", nullptr, nullptr, nullptr));
  ASSERT_NE(unnamed, nullptr);
  EXPECT_STREQ(unnamed->GetName(), "crate.lid");
}

TEST(XQLoaderQyTest, LoadFailuresAreFatal) {
  ScopedThrowingFatalReporter reporter;
  SetLoadingPlatform platform;
  XQProcess process;
  XQLogicObject door(&process, "door");
  XQLoaderQy loader;
  loader.SetModelDirectory("objects/");
  // The one file the platform finds; an empty entry is enough. Both "room.qvp" cases therefore
  // enter the workspace branch, although they ask for another extension, and "door.qvp" does not.
  // With an owner the load is refused before the workspace is opened; without one it is tried,
  // fails, and prints an empty object name.
  platform.files["objects/room.Qvw"] = {};
  const struct {
    const char* what;
    const char* file;
    XQLogicObject* owner;
    std::string message;
  } cases[] = {
      {"an object's workspace", "room.qvp", &door,
       "Cannot load project file \"objects/room.Qvw\" for object \"door\". Project files can only be used "
       "for "
       "levels."},
      {"a workspace that does not load", "room.qvp", nullptr,
       "THere was a problem loading the project file \"objects/room.Qvw\" for object \"\"."},
      {"an object without data", "door.qvp", &door,
       "File \"objects/door.qvp\" for object \"door\" does not appear to exist."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Deleting the result frees the model should a load succeed after all; deleting null does
    // nothing.
    EXPECT_EQ(QyFatalTextOf([&] { delete loader.LoadModel(c.file, nullptr, c.owner, nullptr); }), c.message);
  }
}

TEST(XQLoaderQyTest, TextureNamesAreCheckedAndAFileWithoutTexturesIsFatal) {
  ScopedThrowingFatalReporter reporter;
  SetLoadingPlatform platform;
  XQLoaderQy loader;
  loader.SetTextureDirectory("tex/");
  EXPECT_EQ(QyFatalTextOf([&] { loader.LoadTexture(nullptr, "n"); }), "Assert failure: (filename)");
  // 256 is the shortest length refused; 255 characters would pass the check.
  const std::string longName(256, 't');
  EXPECT_EQ(QyFatalTextOf([&] { loader.LoadTexture(longName.c_str(), "n"); }),
            "Assert failure: (strlen(filename) < XQ_STRLEN_LARGE)");
  // The message shows the path after the cut: "wall.tga.dds" becomes "wall" behind "tex/". No
  // package is loaded, so the count of textures is 0.
  EXPECT_EQ(QyFatalTextOf([&] { loader.LoadTexture("wall.tga.dds", "n"); }),
            "File \"tex/wall\" does not contain any textures.");
}

// --- Loading through the engine -----------------------------------------------------------------

// A node of the particle manager that counts the resets it receives.
class ResetCountingNode : public QySgNode {
 public:
  // Passes the call on after counting, so the node still resets as its base class does.
  int Reset() override {
    ++resets;
    return QySgNode::Reset();
  }
  int resets = 0;
};

// The engine's managers with the game's base paths, a loader whose model
// directory is "Data\\", and the set-loading platform, whose file table says
// which files exist.
class XQLoaderQyEngineTest : public ::testing::Test {
 protected:
  // The base paths are set before the managers are initialised, and the particle manager can only
  // be looked up after that. The model directory ends in a backslash because the loader adds none.
  XQLoaderQyEngineTest() {
    m_engine.App().GetBasePath(1) = "C:\\Prep";
    m_engine.App().GetBasePath(2) = "Data";
    m_engine.App().InitManagers();
    QyParticleManager::Find()->AddSgNode(m_particleNode);
    m_loader.SetModelDirectory("Data\\");
  }
  // A file "Data\\<name>" the engine reads and the platform finds.
  void AddData(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    // Each file is registered twice, for two readers. "crate.qpc" goes into the pack as
    // "C:\\Prep\\Data\\crate.qpc" for the engine, and into the platform's table as
    // "Data\\crate.qpc" for the loader's existence check. With the pack entry alone, loading an
    // object would end in "does not appear to exist".
    PackWriter().Add("C:\\Prep\\Data\\" + name, bytes).Install(name);
    m_platform.files["Data\\" + name] = {};
  }
  // A data package of entity definitions: top-level ones, and for each name
  // in `children` one under the first.
  static std::vector<std::uint8_t> Entities(const std::vector<std::string>& names,
                                            const std::vector<std::string>& children = {}) {
    DataPackageBuilder builder;
    // The top-level names go in first, so index 0, the parent given to each child, is the first of
    // them. Children therefore need at least one name before them.
    for (const std::string& name : names) builder.Add(EntityHeaderChunk(name));
    for (const std::string& name : children) builder.Add(EntityHeaderChunk(name, 0));
    return builder.Build();
  }
  // A data package of textures: top-level ones of 4 x 2 texels, and for each
  // name in `children` one of 8 x 8 under the first.
  static std::vector<std::uint8_t> Textures(const std::vector<std::string>& names,
                                            const std::vector<std::string>& children = {}) {
    DataPackageBuilder builder;
    // The last image argument is width times height times 4: 32 for these, 256 for the children.
    // The different sizes let a test tell which texture was taken.
    for (const std::string& name : names)
      builder.Add(TextureChunk(name, std::nullopt, TextureImage(4, 2, 1, 1, 4 * 2 * 4)));
    for (const std::string& name : children) {
      DataPackageBuilder::Chunk child = TextureChunk(name, std::nullopt, TextureImage(8, 8, 1, 1, 8 * 8 * 4));
      // The parent index is set on the chunk before it is added; entities pass theirs to the chunk
      // function instead.
      child.parentIndex = 0;
      builder.Add(child);
    }
    return builder.Build();
  }

  // Members are initialised in this order, before the constructor's body: the process exists
  // before the crate that refers to it, and the particle node before it is added to its manager.
  // Destruction runs the other way, so the loader and the crate go before the engine.
  ScopedThrowingFatalReporter m_reporter;
  HeadlessEngine m_engine;
  SetLoadingPlatform m_platform;
  XQLoaderQy m_loader;
  XQProcess m_process;
  XQLogicObject m_crate{&m_process, "crate"};
  ResetCountingNode* m_particleNode = new ResetCountingNode;  // the manager holds it
};

TEST_F(XQLoaderQyEngineTest, ASectorWithAWorkspaceLoadsItWithoutEntityAndResetsTheParticles) {
  const std::string document = ProjectDocument("");
  AddData("hall.Qvw", std::vector<std::uint8_t>(document.begin(), document.end()));
  // Taken just before the load, so resets during set-up do not affect the comparison.
  const int resets = m_particleNode->resets;
  // The ".qvp" asked for does not exist; the loader swaps the extension and finds
  // "Data\\hall.Qvw".
  const std::unique_ptr<XQModel> model(m_loader.LoadModel("hall.qvp", "SECTOR_a", nullptr, nullptr));
  ASSERT_NE(model, nullptr);
  EXPECT_STREQ(model->GetName(), "SECTOR_a");
  EXPECT_EQ(model->GetEntity().Get(), nullptr);
  EXPECT_NE(QyWorkspaceManager::Find()->FindDefByName("Data\\hall.Qvw").Get(), nullptr);
  EXPECT_EQ(m_particleNode->resets, resets + 1);
}

TEST_F(XQLoaderQyEngineTest, AnObjectTakesTheOneTopLevelEntityOfItsPackage) {
  // The package holds two definitions, but "lid" has a parent, so the count is 1 and the load goes
  // through.
  AddData("crate.qpc", Entities({"crate_entity"}, {"lid"}));
  const std::unique_ptr<XQModel> model(m_loader.LoadModel("crate.dff", nullptr, &m_crate, nullptr));
  ASSERT_NE(model, nullptr);
  EXPECT_STREQ(model->GetName(), "crate");
  const QyNodePtr entity = model->GetEntity();
  ASSERT_NE(entity.Get(), nullptr);
  // The instance is named after the model, which took its name from "crate.dff", and not after the
  // definition "crate_entity".
  EXPECT_STREQ(entity->GetName(), "crate");
  EXPECT_EQ(model->GetOwnerLogicObject(), &m_crate);
  // The model's transform node is the default scene's first child.
  const QyNodePtr scene = QySceneGraphManager::Find()->FindSgByName("QyDefaultScene");
  ASSERT_NE(scene.Get(), nullptr);
  const QyNodePtr transform = model->GetTransformNode();
  ASSERT_NE(transform.Get(), nullptr);
  EXPECT_EQ(static_cast<QySgNode*>(scene.Get())->GetFirstChild(), transform.Get());
}

TEST_F(XQLoaderQyEngineTest, AnObjectPackageNeedsExactlyOneTopLevelEntity) {
  // Three definitions, of which two are top-level, so the message says 2. It also shows the ".dff"
  // asked for rather than the ".qpc" that was read.
  AddData("pair.qpc", Entities({"first", "second"}, {"child"}));
  AddData("bare.qpc", Entities({}));
  EXPECT_EQ(QyFatalTextOf([&] { delete m_loader.LoadModel("pair.dff", nullptr, &m_crate, nullptr); }),
            "File \"Data\\pair.dff\" contains 2 entities -- it should have just 1.");
  EXPECT_EQ(QyFatalTextOf([&] { delete m_loader.LoadModel("bare.dff", nullptr, &m_crate, nullptr); }),
            "File \"Data\\bare.dff\" does not contain any entities.");
}

TEST_F(XQLoaderQyEngineTest, ASectorTakesTheEntityDefinitionNamedAfterIt) {
  // Two top-level entities are no error without an owner: the definition is picked by its name,
  // the prefix followed by "SECTOR_b".
  AddData("yard.qpc", Entities({"QyEntity_Uid_SECTOR_b", "QyEntity_Uid_other"}));
  const std::unique_ptr<XQModel> named(m_loader.LoadModel("yard.qvp", "SECTOR_b", nullptr, nullptr));
  ASSERT_NE(named, nullptr);
  ASSERT_NE(named->GetEntity().Get(), nullptr);
  EXPECT_STREQ(named->GetEntity()->GetName(), "SECTOR_b");
  EXPECT_EQ(named->GetOwnerLogicObject(), nullptr);
  // No definition of that name: a model without entity, and no error.
  const std::unique_ptr<XQModel> unnamed(m_loader.LoadModel("yard.qvp", "SECTOR_c", nullptr, nullptr));
  ASSERT_NE(unnamed, nullptr);
  EXPECT_EQ(unnamed->GetEntity().Get(), nullptr);
}

TEST_F(XQLoaderQyEngineTest, ATextureFileGivesItsOneTopLevelTextureUnderTheNameAskedFor) {
  m_loader.SetTextureDirectory("Data\\");
  AddData("wall.Qpc", Textures({"Tex|wall"}, {"Tex|detail"}));
  // The name is cut to "wall" and the engine finds "wall.Qpc" from that. The texture gets the name
  // passed in, not "Tex|wall".
  const std::unique_ptr<XQTexture> texture(m_loader.LoadTexture("wall.tga", "hall_wall"));
  ASSERT_NE(texture, nullptr);
  EXPECT_STREQ(texture->GetName(), "hall_wall");
  // The size is the top-level texture's stored image's (its child is 8 x 8;
  // a texture without an image reports 256).
  EXPECT_EQ(texture->GetWidth(), 4);
  EXPECT_EQ(texture->GetHeight(), 2);
}

TEST_F(XQLoaderQyEngineTest, ATextureFileNeedsExactlyOneTopLevelTexture) {
  m_loader.SetTextureDirectory("Data\\");
  AddData("pair.Qpc", Textures({"Tex|a", "Tex|b"}, {"Tex|c"}));
  // This package loads, but its only definition is an entity, so the class check leaves 0
  // textures.
  AddData("crate.Qpc", Entities({"crate_entity"}));
  EXPECT_EQ(QyFatalTextOf([&] { delete m_loader.LoadTexture("pair.tga", "n"); }),
            "File \"Data\\pair\" contains 2 textures -- it should have just 1.");
  EXPECT_EQ(QyFatalTextOf([&] { delete m_loader.LoadTexture("crate.tga", "n"); }),
            "File \"Data\\crate\" does not contain any textures.");
}

}  // namespace
