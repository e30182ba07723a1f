#include "xq/objectmanager/XQLoaderQy.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/SetLoadingPlatform.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/collision/XQCollisionLevel.h"
#include "xq/collision/XQCollisionUnitPolygonalQyDynamic.h"
#include "xq/logic/XQLogicObject.h"
#include "xq/logic/XQProcess.h"
#include "xq/objectmanager/XQCollisionModel.h"
#include "xq/objectmanager/XQModelQy.h"

namespace {

TEST(XQLoaderQyTest, DirectoriesAreCopiedAtAnyLengthAndANullTextKeepsThem) {
  XQLoaderQy loader;
  const std::string longDirectory = std::string(2000, 'm') + "/";
  loader.SetModelDirectory(longDirectory.c_str());
  loader.SetTextureDirectory("textures/hall/");
  loader.SetModelDirectory(nullptr);
  loader.SetTextureDirectory(nullptr);
  EXPECT_EQ(loader.GetModelDirectory(), longDirectory);
  EXPECT_EQ(loader.GetTextureDirectory(), "textures/hall/");
  loader.SetModelDirectory("");
  EXPECT_EQ(loader.GetModelDirectory(), "");
}

TEST(XQLoaderQyTest, NamesComeFromTheFilePart) {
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
  const std::unique_ptr<XQCollisionModel> model(loader.LoadCollisionModel("ignored", nullptr));
  ASSERT_EQ(model->GetNumSecondaryLevels(), 1u);
  EXPECT_EQ(model->GetNumLevels(), 0u);
  const XQCollisionLevel* level = model->GetLevel(POLYGONAL_COLLISION_LEVEL(0));
  ASSERT_NE(level, nullptr);
  ASSERT_EQ(level->GetNumUnits(), 1u);
  EXPECT_EQ(level->GetUnit(0)->GetKind(), 4);
  EXPECT_NE(dynamic_cast<XQCollisionUnitPolygonalQyDynamic*>(level->GetUnit(0)), nullptr);
  const std::unique_ptr<XQCollisionUnitPolygonalQyDynamic> unit(loader.CreateDynamicCollisionUnit());
  EXPECT_NE(unit->GetModel(), nullptr);
}

TEST(XQLoaderQyTest, ASectorWithoutDataIsAModelWithoutEntity) {
  SetLoadingPlatform platform;
  XQLoaderQy loader;
  loader.SetModelDirectory("sets/hall/");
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
    EXPECT_EQ(QyFatalTextOf([&] { delete loader.LoadModel(c.file, nullptr, c.owner, nullptr); }), c.message);
  }
}

TEST(XQLoaderQyTest, TextureNamesAreCheckedAndAFileWithoutTexturesIsFatal) {
  ScopedThrowingFatalReporter reporter;
  SetLoadingPlatform platform;
  XQLoaderQy loader;
  loader.SetTextureDirectory("tex/");
  EXPECT_EQ(QyFatalTextOf([&] { loader.LoadTexture(nullptr, "n"); }), "Assert failure: (filename)");
  const std::string longName(256, 't');
  EXPECT_EQ(QyFatalTextOf([&] { loader.LoadTexture(longName.c_str(), "n"); }),
            "Assert failure: (strlen(filename) < XQ_STRLEN_LARGE)");
  EXPECT_EQ(QyFatalTextOf([&] { loader.LoadTexture("wall.tga.dds", "n"); }),
            "File \"tex/wall\" does not contain any textures.");
}

}  // namespace
