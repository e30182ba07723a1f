#include "game/logic/ZORLogicCore.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/FakeXQFiles.h"
#include "tests/support/MemoryLogic.h"
#include "tests/support/TestZORLogicCore.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/logic/XQLogic.h"
#include "xq/storage/XQFile.h"

namespace {

class ZORTestLogic : public XQLogic {
 public:
  ZORTestLogic() {
    m_ptrCore = new TestZORLogicCore(this);
    Init();
  }
  ZORLogicCore& Core() { return *static_cast<ZORLogicCore*>(m_ptrCore); }
};

}  // namespace

class ZORLogicCoreTest : public ::testing::Test {
 protected:
  ZORLogicCoreTest() {
    xqPlatform.GetLanguageFolders()[0] = "english";
    xqPlatform.GetLanguageFolders()[2] = "german";
    core.SetSectionName("paris");
    xqPlatform.SetFileFactory([this]() -> XQFile* {
      if (missing) return new MissingXQFile();
      auto* file = new MemoryXQFile(std::vector<unsigned char>{'x'});
      made.push_back(file);
      return file;
    });
  }

  ScopedThrowingFatalReporter reporter;
  LogicTestPlatform xqPlatform;
  ZORTestLogic logic;
  ZORLogicCore& core = logic.Core();
  bool missing = false;
  std::vector<MemoryXQFile*> made;
};

TEST_F(ZORLogicCoreTest, BuildsBothPathFormats) {
  EXPECT_EQ(core.LogicDataPath("object_list", true, ".txt"), "data/paris/logic/object_list.txt");
  EXPECT_EQ(core.LogicDataPath("global_variables", false, ".txt"), "data/global/logic/global_variables.txt");
  EXPECT_EQ(core.LogicDataTranslatedPath("text", true, ".txt"), "data/paris/logic/english/text.txt");
  xqPlatform.SetLanguage(2);
  EXPECT_EQ(core.LogicDataTranslatedPath("text", false, ".txt"), "data/global/logic/german/text.txt");
}

TEST_F(ZORLogicCoreTest, OpensTheFileAtItsPath) {
  std::unique_ptr<XQFile> file(core.GetLogicDataFile("object_list", true, ".txt"));
  ASSERT_NE(file, nullptr);
  EXPECT_STREQ(file->GetPathAndName(), "data/paris/logic/object_list.txt");
  std::unique_ptr<XQFile> translated(core.GetLogicDataTranslatedFile("text", true, ".txt"));
  ASSERT_NE(translated, nullptr);
  EXPECT_STREQ(translated->GetPathAndName(), "data/paris/logic/english/text.txt");
}

TEST_F(ZORLogicCoreTest, MissingFilesAreFatalWithTheirPaths) {
  missing = true;
  EXPECT_EQ(QyFatalTextOf([&] { core.GetLogicDataFile("object_list", true, ".txt"); }),
            "GetLogicDataFile: file \"data/paris/logic/object_list.txt\" not found.\n");
  EXPECT_EQ(QyFatalTextOf([&] { core.GetLogicDataTranslatedFile("text", false, ".txt"); }),
            "GetLogicDataTranslatedFile: file \"data/global/logic/english/text.txt\" not found.\n");
}

TEST_F(ZORLogicCoreTest, OverlongPathsAreRefused) {
  const std::string name(1100, 'n');
  EXPECT_EQ(QyFatalTextOf([&] { core.LogicDataPath(name.c_str(), true, ".txt"); }),
            "Assert failure: (numBytesFormatted < XQ_STRLEN_XLARGE)");
}

TEST_F(ZORLogicCoreTest, NamesThatAreNotPlainBuildNoPath) {
  for (const char* name : {"../object_list", "logic/object_list", "c:object_list", ""}) {
    EXPECT_EQ(core.LogicDataPath(name, true, ".txt"), "") << name;
    EXPECT_EQ(core.LogicDataTranslatedPath(name, false, ".txt"), "") << name;
  }
}
