#include "engine/core/QyClassDesc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/common/QyVector3.h"
#include "engine/core/QyApp.h"
#include "engine/core/QyAttributeList.h"
#include "engine/core/QyAttributeTestHelpers.h"
#include "engine/core/QyClassRegistry.h"
#include "engine/core/QyDefNode.h"
#include "engine/core/QyManagerBase.h"
#include "engine/core/QyMessageManager.h"
#include "engine/core/QySgNode.h"

namespace {

constexpr std::uint32_t kTestManagerTag = QyMakeTag('T', 'M', 'G', 'R');
constexpr std::uint32_t kTestNodeTag = QyMakeTag('T', 'S', 'G', 'N');
constexpr std::uint32_t kTestDefTag = QyMakeTag('T', 'D', 'E', 'F');

// A manager class registered as a node class: its prototype must leave the
// manager list again, and only the static object works as the manager.
class TestManager : public QyManagerBase {
 public:
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  static QyClassDesc* StaticClassDesc() {
    static QyClassDesc desc;
    return &desc;
  }
  int Init() override {
    ++m_iInits;
    return 1;
  }
  int m_iInits = 0;
};

// A scene-graph node class with one attribute of each interesting sort.
class TestSgNode : public QySgNode {
 public:
  TestSgNode() { SetClassIdentity(StaticClassDesc()->GetClassId()); }
  TestSgNode* CreateNew() override { return new TestSgNode; }
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  static QyClassDesc* StaticClassDesc() {
    static QyClassDesc desc;
    return &desc;
  }
  int PostCreate() override {
    ++m_iPostCreates;
    return 1;
  }
  void RegisterAttributes(QyAttributeList* list, QyEditorMenu* /*menu*/) override {
    auto add = [&](const char* name, std::uint32_t type, void* value) {
      QyAttributeList::Desc desc;
      desc.m_pcName = name;
      desc.m_uiType = type;
      desc.m_pValue = value;
      list->Add(desc);
    };
    list->AddHeading("Information");
    add("Count", 0x20004, &m_uiCount);
    add("Speed", 0x6, &m_fSpeed);
    add("Label", 0xA, &m_strLabel);
    add("Position", 0xE, &m_vPosition);
    add("Derived", 0x40004, &m_uiDerived);
    add("Hidden", 0x10004, &m_uiHidden);
    list->AddAction("Fire", 0x10500, 0x40013);
  }

  std::uint32_t m_uiCount = 7;
  float m_fSpeed = 1.5f;
  QyString m_strLabel;
  QyVector3 m_vPosition;
  std::uint32_t m_uiDerived = 3;
  std::uint32_t m_uiHidden = 9;
  int m_iPostCreates = 0;
};

// A scene-graph node class whose only attribute compares (a u32).
class PlainSgNode : public QySgNode {
 public:
  PlainSgNode* CreateNew() override { return new PlainSgNode; }
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  static QyClassDesc* StaticClassDesc() {
    static QyClassDesc desc;
    return &desc;
  }
  void RegisterAttributes(QyAttributeList* list, QyEditorMenu* /*menu*/) override {
    QyAttributeList::Desc desc;
    desc.m_pcName = "Level";
    desc.m_uiType = 0x4;
    desc.m_pValue = &m_uiLevel;
    list->Add(desc);
  }
  std::uint32_t m_uiLevel = 1;
};

class TestDefNode : public QyDefNode {
 public:
  TestDefNode* CreateNew() override { return new TestDefNode; }
  QyClassDesc* GetClassDesc() const override { return StaticClassDesc(); }
  static QyClassDesc* StaticClassDesc() {
    static QyClassDesc desc;
    return &desc;
  }
};

// Registers the engine's node classes and the test classes, with a static
// test manager owning the test classes; empties the registry at the end.
class QyClassDescTest : public ::testing::Test {
 protected:
  QyClassDescTest() {
    QyNodeBase::RegisterClass();
    QySgNode::RegisterClass();
    QyManagerBase::RegisterClass();
    QyDefNode::RegisterClass();
    manager = std::make_unique<TestManager>();
    managerPrototype = new TestManager;
    TestManager::StaticClassDesc()->Register("TestManager", QyManagerBase::StaticClassDesc(),
                                             QyClassId{kTestManagerTag}, manager.get(), 200, 160,
                                             managerPrototype);
    nodePrototype = new TestSgNode;
    TestSgNode::StaticClassDesc()->Register("TestSgNode", QySgNode::StaticClassDesc(),
                                            QyClassId{kTestNodeTag}, manager.get(), 300, 204, nodePrototype);
    PlainSgNode::StaticClassDesc()->Register("PlainSgNode", QySgNode::StaticClassDesc(),
                                             QyClassId{QyMakeTag('P', 'L', 'S', 'N')}, manager.get(), 210,
                                             204, new PlainSgNode);
    TestDefNode::StaticClassDesc()->Register("TestDefNode", QyDefNode::StaticClassDesc(),
                                             QyClassId{kTestDefTag}, manager.get(), 190, 184,
                                             new TestDefNode);
  }
  ~QyClassDescTest() override {
    manager.reset();
    QyClassRegistry::Destroy();
  }

  static std::vector<QyManagerBase*> ManagerList() {
    std::vector<QyManagerBase*> list;
    for (QyManagerBase* m = QyApp::GetFirstManager(); m; m = m->GetNextManager()) list.push_back(m);
    return list;
  }

  std::unique_ptr<TestManager> manager;
  TestManager* managerPrototype = nullptr;
  TestSgNode* nodePrototype = nullptr;
};

// One group of a name/value list, as settings and project files make them.
class NameValueList {
 public:
  NameValueList() = default;
  ~NameValueList() { list.DeleteChildren(); }
  NameValueList& Group(const char* className) {
    auto* group = new QyAttribute;
    group->SetName(className);
    list.AddChild(group);
    current = group;
    return *this;
  }
  NameValueList& Entry(const char* name, const char* text) {
    auto* entry = new QyAttribute;
    entry->SetName(name);
    entry->SetText(text);
    current->AddChild(entry);
    return *this;
  }
  QyAttributeList list;
  QyAttribute* current = nullptr;
};

std::vector<std::string> ChildNames(const QyAttribute& record) {
  std::vector<std::string> names;
  for (const QyAttribute* child : record.GetChildren()) names.emplace_back(child->GetName().GetText());
  return names;
}

TEST_F(QyClassDescTest, RegistrationRecordsTheClassAndRunsThePrototypeSteps) {
  const QyClassDesc* desc = TestSgNode::StaticClassDesc();
  EXPECT_EQ(desc->IsRegistered(), 1u);
  EXPECT_EQ(desc->GetClassFlag(), 1u);
  EXPECT_STREQ(desc->GetName().GetText(), "TestSgNode");
  EXPECT_EQ(desc->GetParent(), QySgNode::StaticClassDesc());
  EXPECT_EQ(desc->GetManager(), manager.get());
  EXPECT_EQ(desc->GetClassId().m_uiTag, kTestNodeTag);
  EXPECT_EQ(desc->GetClassId().m_pClass, nodePrototype);
  EXPECT_EQ(desc->GetClassId().m_uiInstanceSize, 300u);
  EXPECT_EQ(desc->GetReleaseHookObject(), nodePrototype);
  EXPECT_EQ(desc->GetDeleteObject(), nodePrototype);
  const std::uint8_t* colour = desc->GetColour();
  EXPECT_EQ((std::vector<int>{colour[0], colour[1], colour[2]}), (std::vector<int>{0xD0, 0xF5, 0xF5}));
  // The list head names the class and points at the prototype; the prototype
  // holds the identity and has no name.
  EXPECT_STREQ(desc->GetAttributes().GetName().GetText(), "TestSgNode");
  EXPECT_EQ(desc->GetAttributes().GetOwner(), nodePrototype);
  EXPECT_EQ(nodePrototype->GetClassId().m_pClass, nodePrototype);
  EXPECT_EQ(nodePrototype->GetName(), nullptr);
  EXPECT_EQ(ChildNames(desc->GetAttributes()),
            (std::vector<std::string>{"Information", "Count", "Speed", "Label", "Position", "Derived",
                                      "Hidden", "Fire"}));
  // Offsets are relative to the object, so they hold for every node of the class.
  const QyAttribute* count = desc->GetAttributes().GetChildren()[1];
  EXPECT_EQ(count->GetOffset(), reinterpret_cast<char*>(&nodePrototype->m_uiCount) -
                                    reinterpret_cast<char*>(static_cast<QyNodeBase*>(nodePrototype)));
  EXPECT_EQ(count->GetOwner(), nodePrototype);
  EXPECT_EQ(desc->GetAttributes().GetChildren()[0]->GetType(), 0x900u);
  EXPECT_EQ(desc->GetAttributes().GetChildren()[7]->GetMessage().GetPackedWord(), 0x40013u);
}

TEST_F(QyClassDescTest, RegistrationKindsRecordWhatTheirKindStates) {
  // The root class records no class, so it is neither created nor found by tag.
  const QyClassDesc* root = QyNodeBase::StaticClassDesc();
  EXPECT_EQ(root->GetClassId().m_uiTag, QyMakeTag('Q', 'C', 'N', 'B'));
  EXPECT_EQ(root->GetClassId().m_pClass, nullptr);
  EXPECT_EQ(root->GetParent(), nullptr);
  EXPECT_NE(root->GetReleaseHookObject(), nullptr);
  const std::uint8_t* colour = root->GetColour();
  EXPECT_EQ((std::vector<int>{colour[0], colour[1], colour[2]}), (std::vector<int>{255, 232, 232}));
  EXPECT_EQ(QyClassDesc::CreateInstance(&root->GetClassId()), nullptr);

  // By name: QMUK, no prototype, no attributes.
  const QyClassDesc* managerBase = QyManagerBase::StaticClassDesc();
  EXPECT_EQ(managerBase->GetClassId().m_uiTag, QY_TAG_QMUK);
  EXPECT_EQ(managerBase->GetClassId().m_uiInstanceSize, 160u);
  EXPECT_EQ(managerBase->GetDeleteObject(), nullptr);
  EXPECT_TRUE(managerBase->GetAttributes().GetChildren().IsEmpty());

  QyClassDesc byIdentity;
  byIdentity.RegisterByIdentity("QyFileManager", QyManagerBase::StaticClassDesc(),
                                QyClassId{QyMakeTag('Q', 'F', 'I', 'M')}, 208, 160);
  EXPECT_EQ(byIdentity.GetClassId().m_uiTag, QyMakeTag('Q', 'F', 'I', 'M'));
  EXPECT_EQ(byIdentity.GetManager(), nullptr);
  QyClassDesc byNameForManager;
  byNameForManager.RegisterByNameForManager("QyResEntityBase", QyNodeBase::StaticClassDesc(), manager.get(),
                                            90, 80);
  EXPECT_EQ(byNameForManager.GetClassId().m_uiTag, QY_TAG_QMUK);
  EXPECT_EQ(byNameForManager.GetManager(), manager.get());
  const QyClassDesc nameAndSize("QyChunkHeaderBase", 88);
  EXPECT_EQ(nameAndSize.GetClassId().m_uiTag, QY_TAG_QMUK);
  EXPECT_EQ(nameAndSize.GetParent(), nullptr);
  EXPECT_EQ(nameAndSize.IsRegistered(), 1u);

  // A chunk header is only deleted at teardown; its steps leave it alone.
  struct Header : QyDummyBaseClass {
    explicit Header(bool* deleted) : m_pDeleted(deleted) {}
    ~Header() override { *m_pDeleted = true; }
    bool* m_pDeleted;
  };
  bool headerDeleted = false;
  QyClassDesc header;
  header.RegisterChunkHeader("QyDefTestHeader", nullptr, QyClassId{QyMakeTag('Q', 'H', 'D', 'R')},
                             manager.get(), 60, 88, new Header(&headerDeleted));
  EXPECT_EQ(header.GetReleaseHookObject(), nullptr);
  EXPECT_NE(header.GetDeleteObject(), nullptr);
  QyClassDesc::Teardown(&header);
  EXPECT_TRUE(headerDeleted);
  QyClassRegistry::Destroy();  // before this test's descriptors go
}

TEST_F(QyClassDescTest, ManagerPrototypesLeaveTheManagerListUnlessTheyAreTheManager) {
  // Registered as a node class: the prototype's constructor put it on the
  // list, its registration took it off; the static object stays.
  std::vector<QyManagerBase*> list = ManagerList();
  EXPECT_EQ(std::count(list.begin(), list.end(), managerPrototype), 0);
  EXPECT_EQ(std::count(list.begin(), list.end(), manager.get()), 1);

  // Registered as a manager: the prototype is the working manager.
  QyMessageManager::RegisterClass();
  ASSERT_NE(QyMessageManager::Find(), nullptr);
  EXPECT_EQ(QyMessageManager::StaticClassDesc()->GetManager(), QyMessageManager::Find());
  EXPECT_STREQ(QyMessageManager::Find()->GetName(), "QyMessageManager");  // not renamed
  EXPECT_STREQ(QyMessageManager::StaticClassDesc()->GetIcon(1).GetText(), "Icons/QyLightNode.bmp");
  list = ManagerList();
  EXPECT_EQ(std::count(list.begin(), list.end(), QyMessageManager::Find()), 1);

  QyApp app;
  ASSERT_EQ(app.InitManagers(), 1);
  EXPECT_EQ(manager->m_iInits, 1);
  EXPECT_EQ(managerPrototype->m_iInits, 0);

  // The registry's teardown deletes the working manager with its class.
  QyClassRegistry::Destroy();
  EXPECT_EQ(QyMessageManager::Find(), nullptr);
}

TEST_F(QyClassDescTest, KindTestsFollowTheParentLinks) {
  struct Case {
    const QyClassDesc* desc;
    const QyClassDesc* other;
    bool kindOf;
  };
  const Case cases[] = {
      {QySgNode::StaticClassDesc(), QySgNode::StaticClassDesc(), true},
      {QyNodeBase::StaticClassDesc(), QySgNode::StaticClassDesc(), false},
      {QySgNode::StaticClassDesc(), QyNodeBase::StaticClassDesc(), true},
      {TestSgNode::StaticClassDesc(), QyNodeBase::StaticClassDesc(), true},
      {TestSgNode::StaticClassDesc(), QyDefNode::StaticClassDesc(), false},
      {TestManager::StaticClassDesc(), QyManagerBase::StaticClassDesc(), true},
      {nullptr, QyNodeBase::StaticClassDesc(), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QyClassDesc::IsKindOf(c.desc, c.other), c.kindOf)
        << (c.desc ? c.desc->GetName().GetText() : "null") << " / " << c.other->GetName().GetText();
  }
  EXPECT_TRUE(
      QyClassDesc::IsKindOfTag(TestSgNode::StaticClassDesc(), QyClassId{QyMakeTag('Q', 'C', 'S', 'N')}));
  EXPECT_TRUE(
      QyClassDesc::IsKindOfTag(TestSgNode::StaticClassDesc(), QyClassId{QyMakeTag('Q', 'C', 'N', 'B')}));
  EXPECT_FALSE(
      QyClassDesc::IsKindOfTag(TestSgNode::StaticClassDesc(), QyClassId{QyMakeTag('Q', 'B', 'D', 'N')}));
  EXPECT_TRUE(QyClassDesc::IsExactly(QySgNode::StaticClassDesc(), QySgNode::StaticClassDesc()));
  EXPECT_FALSE(QyClassDesc::IsExactly(TestSgNode::StaticClassDesc(), QySgNode::StaticClassDesc()));
}

TEST_F(QyClassDescTest, CreatingByClassListsNodesAndNamesDefinitions) {
  QyNodeBase* first = QyClassDesc::CreateInstance(&TestDefNode::StaticClassDesc()->GetClassId());
  QyNodeBase* second = QyClassDesc::CreateInstance(&TestDefNode::StaticClassDesc()->GetClassId());
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_STREQ(first->GetName(), "TestDefNode0");
  EXPECT_STREQ(second->GetName(), "TestDefNode1");
  // Each goes to the head of the definition list, which holds its reference.
  EXPECT_EQ(manager->GetFirstDefNode(), second);
  EXPECT_EQ(manager->GetFirstDefNode()->GetNextNode(), first);
  EXPECT_EQ(first->GetRefCount(), 1);

  QyNodeBase* node = QyClassDesc::CreateInstance(&TestSgNode::StaticClassDesc()->GetClassId());
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(manager->GetFirstSgNode(), node);
  EXPECT_EQ(node->GetRefCount(), 1);
  EXPECT_EQ(node->GetName(), nullptr);  // runtime nodes are not named
  EXPECT_EQ(static_cast<TestSgNode*>(node)->m_iPostCreates, 1);
  EXPECT_EQ(node->GetClassId().m_uiTag, kTestNodeTag);

  EXPECT_EQ(QyClassDesc::CreateInstance(nullptr), nullptr);
  // Unmanaged node classes make objects that no list holds.
  QyNodePtr loose(QyClassDesc::CreateInstance(&QySgNode::StaticClassDesc()->GetClassId()));
  ASSERT_TRUE(loose);
  EXPECT_EQ(loose->GetRefCount(), 1);
}

TEST_F(QyClassDescTest, CollectingAddsAGroupPerClassWithDifferingAttributes) {
  QyNodePtr held(QyClassDesc::CreateInstance(&TestSgNode::StaticClassDesc()->GetClassId()));
  auto* node = static_cast<TestSgNode*>(held.Get());
  OwnedAttributeList collected;
  node->CollectChangedAttributes(&collected);
  // The node base always contributes (it registers actions), holding only
  // the base flags, and those only when they differ: its other attributes
  // are flagged 0x10000. The scene-graph node always contributes its two float
  // times (floats have no comparison); its actions are flagged 0x10000. The class
  // with a heading always contributes: its values of types that never compare
  // equal are listed, while "Count" and "Derived" equal the prototype's and
  // "Hidden" is flagged 0x10000.
  ASSERT_EQ(ChildNames(collected), (std::vector<std::string>{"QyNodeBase", "QySgNode", "TestSgNode"}));
  EXPECT_EQ(ChildNames(*collected.GetChildren()[0]), std::vector<std::string>{});
  EXPECT_EQ(ChildNames(*collected.GetChildren()[1]),
            (std::vector<std::string>{"LocalTime", "LocalTimeScale"}));
  EXPECT_EQ(ChildNames(*collected.GetChildren()[2]),
            (std::vector<std::string>{"Speed", "Label", "Position"}));
  EXPECT_EQ(collected.GetChildren()[2]->GetOwner(), node);
  EXPECT_EQ(collected.GetChildren()[2]->GetChildren()[0]->GetValueAddress(), &node->m_fSpeed);
  collected.DeleteChildren();

  node->m_uiCount = 8;
  node->SetBaseFlags(node->GetBaseFlags() ^ QY_BASEFLAG_ACTIVERENDER);
  node->CollectChangedAttributes(&collected);
  EXPECT_EQ(ChildNames(*collected.GetChildren()[0]), (std::vector<std::string>{"m_uiBaseFlags"}));
  EXPECT_EQ(ChildNames(*collected.GetChildren()[1]),
            (std::vector<std::string>{"LocalTime", "LocalTimeScale"}));
  EXPECT_EQ(ChildNames(*collected.GetChildren()[2]),
            (std::vector<std::string>{"Count", "Speed", "Label", "Position"}));
  collected.DeleteChildren();

  // A class whose attributes all compare equal adds no group.
  QyNodePtr plain(QyClassDesc::CreateInstance(&PlainSgNode::StaticClassDesc()->GetClassId()));
  plain->CollectChangedAttributes(&collected);
  EXPECT_EQ(ChildNames(collected), (std::vector<std::string>{"QyNodeBase", "QySgNode"}));
  collected.DeleteChildren();
}

TEST_F(QyClassDescTest, ApplyingSetsTheNamedAttributesOfEachClassOfTheChain) {
  QyNodePtr held(QyClassDesc::CreateInstance(&TestSgNode::StaticClassDesc()->GetClassId()));
  auto* node = static_cast<TestSgNode*>(held.Get());
  NameValueList values;
  values.Group("TestSgNode")
      .Entry("Count", "0000002a ")
      .Entry("Speed", "2.25")
      .Entry("Label", "hello")
      .Entry("Position", "1 2 3")
      .Entry("Information", "1")  // a heading takes no value
      .Entry("Unknown", "5")
      .Group("QyNodeBase")
      .Entry("m_uiBaseFlags", "00000101")
      .Group("QySgNode")
      .Entry("Count", "00000001");  // a class of the chain that did not register it
  node->ApplyAttributes(&values.list);
  EXPECT_EQ(node->m_uiCount, 0x2Au);
  EXPECT_FLOAT_EQ(node->m_fSpeed, 2.25f);
  EXPECT_STREQ(node->m_strLabel.GetText(), "hello");
  EXPECT_EQ((std::vector<float>{node->m_vPosition.x, node->m_vPosition.y, node->m_vPosition.z}),
            (std::vector<float>{1, 2, 3}));
  EXPECT_EQ(node->GetBaseFlags(), 0x101u);

  // Group names compare exactly.
  NameValueList wrongCase;
  wrongCase.Group("testsgnode").Entry("Count", "00000005");
  node->ApplyAttributes(&wrongCase.list);
  EXPECT_EQ(node->m_uiCount, 0x2Au);
}

TEST_F(QyClassDescTest, TextNeverSetsDerivedValuesNorTheFromFileBit) {
  QyNodePtr held(QyClassDesc::CreateInstance(&TestSgNode::StaticClassDesc()->GetClassId()));
  auto* node = static_cast<TestSgNode*>(held.Get());
  const QyClassId identity = node->GetClassId();
  NameValueList values;
  values.Group("QyNodeBase")
      .Entry("m_uiRefCount", "00000000")
      .Entry("m_cClassId", "ABCD")
      .Entry("FromFile", "00000003")
      .Entry("AutoInstance", "ffffffff")
      .Group("TestSgNode")
      .Entry("Derived", "00000063");
  node->ApplyAttributes(&values.list);
  EXPECT_EQ(node->GetRefCount(), 2);  // the list's and the handle's
  EXPECT_EQ(node->GetClassId().m_uiTag, identity.m_uiTag);
  EXPECT_EQ(node->m_uiDerived, 3u);
  EXPECT_FALSE(node->IsFromFile());

  // A flag attribute reads the whole word it lives in; the "FromFile" bit of
  // that word stays as it was, whichever way the text has it.
  NameValueList flags;
  flags.Group("QyNodeBase").Entry("m_Enabled", "00000003");
  node->ApplyAttributes(&flags.list);
  EXPECT_EQ(node->GetBaseFlags(), 0x1u);
  NameValueList whole;
  whole.Group("QyNodeBase").Entry("m_uiBaseFlags", "ffffffff");
  node->ApplyAttributes(&whole.list);
  EXPECT_EQ(node->GetBaseFlags(), 0xFFFFFFFDu);
}

TEST_F(QyClassDescTest, TeardownReleasesAndDeletesThePrototypeOnce) {
  struct Watched : QySgNode {
    Watched(int* releases, bool* deleted) : m_pReleases(releases), m_pDeleted(deleted) {}
    ~Watched() override { *m_pDeleted = true; }
    void OnRelease() override { ++*m_pReleases; }
    int* m_pReleases;
    bool* m_pDeleted;
  };
  int releases = 0;
  bool deleted = false;
  QyClassDesc desc;
  desc.RegisterUnmanaged("Watched", QySgNode::StaticClassDesc(), QyClassId{QyMakeTag('W', 'A', 'T', 'C')},
                         204, 204, new Watched(&releases, &deleted));
  QyClassDesc::Teardown(&desc);
  EXPECT_EQ(releases, 1);
  EXPECT_TRUE(deleted);
  EXPECT_TRUE(desc.GetName().IsEmpty());
  EXPECT_TRUE(desc.GetAttributes().GetChildren().IsEmpty());
  EXPECT_EQ(desc.GetClassId().m_pClass, nullptr);
  QyClassDesc::Teardown(&desc);  // emptied already: nothing more happens
  EXPECT_EQ(releases, 1);
  QyClassDesc::Teardown(nullptr);
  QyClassRegistry::Destroy();  // before the descriptor goes
}

}  // namespace
