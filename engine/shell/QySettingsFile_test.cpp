#include "engine/shell/QySettingsFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/QyApp.h"
#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyClassRegistry.h"
#include "engine/core/QyDefNode.h"
#include "engine/core/QyManagerBase.h"
#include "engine/core/QyPackFileManager.h"
#include "engine/core/QyPackedFile.h"
#include "engine/core/QySgNode.h"
#include "engine/core/QyTextFile.h"
#include "engine/overlay/QyROSManager.h"
#include "tests/support/MemoryFile.h"
#include "tests/support/PackWriter.h"
#include "tests/support/PeakMemory.h"
#include "tests/support/RecordingMaterialManager.h"
#include "tests/support/RecordingPostProcessManager.h"
#include "tests/support/RecordingShadowManager.h"
#include "tests/support/RecordingWindowManager.h"

namespace {

// Logs every entry it is given as "<name>:<key>=<value>", then applies it.
template <typename Base>
class Logged : public Base {
 public:
  void ApplyAttributes(QyAttributeList* list) override {
    for (const QyAttribute* group : list->GetChildren()) {
      for (const QyAttribute* entry : group->GetChildren()) {
        m_pLog->push_back(std::string(this->GetName() ? this->GetName() : "NoName") + ":" +
                          entry->GetName().GetText() + "=" + entry->GetText().GetText());
      }
    }
    Base::ApplyAttributes(list);
  }
  std::vector<std::string>* m_pLog = nullptr;
};

void AddAttribute(QyAttributeList* list, const char* name, std::uint32_t type, void* value) {
  QyAttributeList::Desc desc;
  desc.m_pcName = name;
  desc.m_uiType = type;
  desc.m_pValue = value;
  list->Add(desc);
}

// A manager with a float, a flag word and a text, like the overlay's.
class SettingsManager : public Logged<QyManagerBase> {
 public:
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  static QyClassDesc* StaticClassDesc() {
    static QyClassDesc desc;
    return &desc;
  }
  void RegisterAttributes(QyAttributeList* list, QyEditorMenu* /*menu*/) override {
    AddAttribute(list, "CameraMoveSpeed", QY_DATATYPE_F32, &m_fCameraMoveSpeed);
    AddAttribute(list, "m_bDebugSelected", QY_DATATYPE_U32, &m_uiDebugSelected);
    AddAttribute(list, "Label", QY_DATATYPE_STRING, &m_strLabel);
  }
  float m_fCameraMoveSpeed = 1.0f;
  std::uint32_t m_uiDebugSelected = 0;
  QyString m_strLabel;
};

class SettingsDef : public Logged<QyDefNode> {
 public:
  SettingsDef* CreateNew() override { return new SettingsDef; }
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  static QyClassDesc* StaticClassDesc() {
    static QyClassDesc desc;
    return &desc;
  }
  void RegisterAttributes(QyAttributeList* list, QyEditorMenu* /*menu*/) override {
    AddAttribute(list, "Level", QY_DATATYPE_U32, &m_uiLevel);
  }
  std::uint32_t m_uiLevel = 0;
};

class SettingsSgNode : public Logged<QySgNode> {
 public:
  SettingsSgNode* CreateNew() override { return new SettingsSgNode; }
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  static QyClassDesc* StaticClassDesc() {
    static QyClassDesc desc;
    return &desc;
  }
};

// The overlay-like manager "QyROSManager", which also holds a definition
// and a runtime node both named "Lamp".
class QySettingsFileTest : public ::testing::Test {
 protected:
  QySettingsFileTest() {
    QyNodeBase::RegisterClass();
    QyManagerBase::RegisterClass();
    QyDefNode::RegisterClass();
    QySgNode::RegisterClass();
    manager = new SettingsManager;
    manager->m_pLog = &log;
    SettingsManager::StaticClassDesc()->RegisterManager("SettingsManager", QyManagerBase::StaticClassDesc(),
                                                        QyClassId{QyMakeTag('S', 'M', 'G', 'R')}, nullptr,
                                                        200, 160, manager);
    manager->SetName("QyROSManager");
    SettingsDef::StaticClassDesc()->Register("SettingsDef", QyDefNode::StaticClassDesc(),
                                             QyClassId{QyMakeTag('S', 'D', 'E', 'F')}, manager, 190, 184,
                                             new SettingsDef);
    SettingsSgNode::StaticClassDesc()->Register("SettingsSgNode", QySgNode::StaticClassDesc(),
                                                QyClassId{QyMakeTag('S', 'S', 'G', 'N')}, manager, 210, 204,
                                                new SettingsSgNode);
    lampNode = new SettingsSgNode;
    lampNode->m_pLog = &log;
    lampNode->SetName("Lamp");
    manager->AddSgNode(lampNode);
    lampDef = new SettingsDef;
    lampDef->m_pLog = &log;
    lampDef->SetName("Lamp");
    manager->AddDefNode(lampDef);
  }
  ~QySettingsFileTest() override {
    manager->DestroySgNodes();
    manager->DestroyDefNodes();
    QyClassRegistry::Destroy();  // deletes the manager, its class's prototype
    QyWindowManager::ExchangePresentSkip(0);
  }

  std::vector<std::string> log;
  SettingsManager* manager = nullptr;
  SettingsDef* lampDef = nullptr;
  SettingsSgNode* lampNode = nullptr;
};

TEST_F(QySettingsFileTest, ParsesSectionsEntriesAndCommentsAsTheTableSays) {
  struct Case {
    const char* text;
    int entries;
    std::vector<std::string> applied;
  };
  const Case cases[] = {
      {"[QyROSManager]\nCameraMoveSpeed=2.5\n", 1, {"QyROSManager:CameraMoveSpeed=2.5"}},
      // Manager names ignore case.
      {"[qyrosmanager]\nCameraMoveSpeed=2.5\n", 1, {"QyROSManager:CameraMoveSpeed=2.5"}},
      // Blanks and tabs vanish, inside names and values too.
      {"[ Qy ROS\tManager ]\n  Camera Move Speed\t=  2 . 5 \n", 1, {"QyROSManager:CameraMoveSpeed=2.5"}},
      // Text behind ']' is ignored.
      {"[QyROSManager] trailing words\nA=1\n", 1, {"QyROSManager:A=1"}},
      // A section name runs on over line ends until ']'.
      {"[QyROS\nManager]\nA=1\n", 1, {"QyROSManager:A=1"}},
      // A line without '=' runs on into the next key.
      {"[QyROSManager]\nNoEquals\nA=1\n", 1, {"QyROSManager:NoEqualsA=1"}},
      // A section line right behind another is read as the start of a key.
      {"[QyROSManager]\n[Lamp]\nA=1\n", 1, {"QyROSManager:[Lamp]A=1"}},
      // '=' inside a value belongs to it.
      {"[QyROSManager]\nA=1=2\n", 1, {"QyROSManager:A=1=2"}},
      // A last entry without a line feed is dropped.
      {"[QyROSManager]\nA=1\nB=2", 1, {"QyROSManager:A=1"}},
      // Comments and blank lines only.
      {"; one\n\n/ two\n\\ three\n\n", 0, {}},
      // A comment ends at its line feed, which still ends the line it stands on.
      {"[QyROSManager] ; the overlay\nA=1 ; speed\nB=2\n", 2, {"QyROSManager:A=1", "QyROSManager:B=2"}},
      // Entries with an empty key or value count but are not applied with
      // the previous entry's text.
      {"[QyROSManager]\nA=1\n=2\nB=\n", 3, {"QyROSManager:A=1"}},
      {"[QyROSManager]\n=2\n", 1, {}},
      // An entry before any section, or under an empty one, is skipped.
      {"A=1\n[QyROSManager]\nB=2\n[]\nC=3\n", 3, {"QyROSManager:B=2"}},
      // A section that names nothing.
      {"[Nobody]\nA=1\n", 1, {}},
      // An unclosed section swallows the rest.
      {"[QyROSManager\nA=1\n", 0, {}},
      // A node name: the definition comes before the runtime node.
      {"[lamp]\nLevel=00000007\n", 1, {"Lamp:Level=00000007"}},
      {"", 0, {}},
  };
  for (const Case& c : cases) {
    log.clear();
    EXPECT_EQ(QyParseSettings(c.text), c.entries) << c.text;
    EXPECT_EQ(log, c.applied) << c.text;
  }
  EXPECT_EQ(QyParseSettings(nullptr), 0);
}

TEST_F(QySettingsFileTest, EntriesSetTheAttributesOfTheTargetsOwnClass) {
  QyParseSettings(
      "[QyROSManager]\nCameraMoveSpeed=2.5\nm_bDebugSelected=00000001\nLabel=hello\n"
      "m_uiBaseFlags=00000000\nUnknownKey=5\n[Lamp]\nLevel=0000002a\n");
  EXPECT_FLOAT_EQ(manager->m_fCameraMoveSpeed, 2.5f);
  EXPECT_EQ(manager->m_uiDebugSelected, 1u);
  EXPECT_STREQ(manager->m_strLabel.GetText(), "hello");
  // The base class's attributes are not reached through the class's group.
  EXPECT_NE(manager->GetBaseFlags(), 0u);
  EXPECT_EQ(lampDef->m_uiLevel, 0x2Au);

  EXPECT_EQ(QyApplySetting("QYROSMANAGER", "CameraMoveSpeed", "0.5"), 1);
  EXPECT_FLOAT_EQ(manager->m_fCameraMoveSpeed, 0.5f);
  EXPECT_EQ(QyApplySetting("Nobody", "CameraMoveSpeed", "3"), 0);
  EXPECT_EQ(QyApplySetting("", "CameraMoveSpeed", "3"), 0);
  // The node found by name is held only while the entry is applied.
  EXPECT_EQ(lampDef->GetRefCount(), 1);
}

TEST_F(QySettingsFileTest, LoadReleasesTargetsAppliesInvalidatesShadersAndSkipsOnePresent) {
  RecordingWindowManager windows(&log);
  RecordingShadowManager shadows(&log);
  RecordingPostProcessManager postProcess(&log);
  RecordingMaterialManager materials(&log);
  const std::string text = "[QyROSManager]\nCameraMoveSpeed=2.5\n";

  MemoryFile configuration(std::vector<std::uint8_t>(text.begin(), text.end()));
  EXPECT_EQ(QySettingsFile::Load(&configuration, 1), 1);
  EXPECT_EQ(log, (std::vector<std::string>{"Window.FlushRendering", "Shadow.ReleaseTargets",
                                           "PostProcess.ReleaseTargets", "QyROSManager:CameraMoveSpeed=2.5",
                                           "Material.InvalidateShaders"}));
  EXPECT_EQ(QyWindowManager::GetPresentSkip(), 1u);
  // The next present is skipped and lowers the counter (presenting needs a
  // device out of its first reset).
  windows.SetDeviceState(1, 0, true);
  windows.Present();
  EXPECT_EQ(QyWindowManager::GetPresentSkip(), 0u);
  windows.Present();
  EXPECT_EQ(QyWindowManager::GetPresentSkip(), 0u);

  // Flag 0 (the compatibility file) keeps the shaders.
  log.clear();
  MemoryFile compat(std::vector<std::uint8_t>(text.begin(), text.end()));
  EXPECT_EQ(QySettingsFile::Load(&compat, 0), 1);
  EXPECT_EQ(log,
            (std::vector<std::string>{"Window.FlushRendering", "Shadow.ReleaseTargets",
                                      "PostProcess.ReleaseTargets", "QyROSManager:CameraMoveSpeed=2.5"}));
}

TEST_F(QySettingsFileTest, UnreadableFileChangesNothing) {
  RecordingWindowManager windows(&log);
  RecordingMaterialManager materials(&log);
  const std::string text = "[QyROSManager]\nCameraMoveSpeed=2.5\n";
  MemoryFile failing(std::vector<std::uint8_t>(text.begin(), text.end()));
  failing.readsBeforeFailure = 0;
  EXPECT_EQ(QySettingsFile::Load(&failing, 1), 0);
  EXPECT_EQ(QySettingsFile::Load(nullptr, 1), 0);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(QyWindowManager::GetPresentSkip(), 0u);
  EXPECT_FLOAT_EQ(manager->m_fCameraMoveSpeed, 1.0f);
}

TEST_F(QySettingsFileTest, AnEntryDeclaringMoreThanThePackHoldsReadsWhatIsThere) {
  // An 8-byte settings text whose pack entry declares far more, at the end of
  // the pack: it loads what the pack holds, without memory for the rest.
  const std::string text = "[QyROSManager]\nCameraMoveSpeed=4\n";
  for (const std::uint32_t declared : {0xFFFFFFFFu, 0x80000000u}) {
    QyPackFileManager packs;
    ASSERT_NE(
        packs.AddPack(QyString("p"),
                      new MemoryFile(PackWriter().AddDeclaring("\\settings.ini", text, declared).Build())),
        nullptr);
    std::unique_ptr<QyPackedFile> file(packs.OpenFile("\\settings.ini"));
    ASSERT_NE(file, nullptr);
    manager->m_fCameraMoveSpeed = 1.0f;
    PeakMemoryScope memory;
    EXPECT_EQ(QySettingsFile::Load(file.get(), 0), 1) << declared;
    if (memory.Usable()) {
      EXPECT_LT(memory.GrowthBytes(), 64u << 20) << declared;
    }
    EXPECT_FLOAT_EQ(manager->m_fCameraMoveSpeed, 4.0f) << declared;
  }
}

// A text file stores each CR LF as one line feed, fewer bytes than it reads:
// a file of many pieces is parsed to its end all the same.
TEST_F(QySettingsFileTest, ALongCrLfTextFileIsReadToItsEnd) {
  std::string text = "[Nobody]\r\n";
  for (int i = 0; text.size() < 100u * 1024u; ++i) text += "Filler" + std::to_string(i) + "=1\r\n";
  text += "[QyROSManager]\r\nCameraMoveSpeed=7.5\r\n";
  QyTextFile file(new MemoryFile(std::vector<std::uint8_t>(text.begin(), text.end())), 0);
  EXPECT_EQ(QySettingsFile::Load(&file, 0), 1);
  EXPECT_FLOAT_EQ(manager->m_fCameraMoveSpeed, 7.5f);
}

TEST_F(QySettingsFileTest, TheOverlayManagerLoadsSettingsFilesThroughTheSameReader) {
  RecordingWindowManager windows(&log);
  RecordingMaterialManager materials(&log);
  QyROSManager overlay;
  const std::string text = "[QyROSManager]\nCameraMoveSpeed=3.5\n";
  MemoryFile file(std::vector<std::uint8_t>(text.begin(), text.end()));
  EXPECT_EQ(overlay.LoadSettingsFile(&file, 1), 1);
  EXPECT_FLOAT_EQ(manager->m_fCameraMoveSpeed, 3.5f);
  EXPECT_EQ(log, (std::vector<std::string>{"Window.FlushRendering", "QyROSManager:CameraMoveSpeed=3.5",
                                           "Material.InvalidateShaders"}));
  EXPECT_EQ(QyWindowManager::GetPresentSkip(), 1u);
  EXPECT_EQ(overlay.LoadSettingsFile(nullptr, 1), 0);
}

TEST_F(QySettingsFileTest, LoadWithoutRendererManagersAndWithNulBytes) {
  // A zero byte ends the text; the managers that do not exist are passed over.
  const std::string text = std::string("[QyROSManager]\nA=1\n") + '\0' + "B=2\n";
  MemoryFile file(std::vector<std::uint8_t>(text.begin(), text.end()));
  EXPECT_EQ(QySettingsFile::Load(&file, 1), 1);
  EXPECT_EQ(log, (std::vector<std::string>{"QyROSManager:A=1"}));
  EXPECT_EQ(QyWindowManager::GetPresentSkip(), 1u);

  MemoryFile empty;
  log.clear();
  EXPECT_EQ(QySettingsFile::Load(&empty, 1), 1);
  EXPECT_TRUE(log.empty());
}

}  // namespace
