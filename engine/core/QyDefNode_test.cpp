/*
 * Checks definitions against real runtime nodes: how an instance is built, named, flagged and
 * linked, how the definition tree accepts and loses children, who holds a resource, and how stored
 * blocks are read. The fixture makes definitions and nodes and keeps a counted handle to each, so
 * the tests can work with plain pointers. Instances are made either directly through
 * `CreateInstance` or by sending a definition a packed message. The loading tests bypass the
 * fixture and always take the stored block first, then read the fields from it.
 */
#include "engine/core/QyDefNode.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "engine/core/QyDefTransformNode.h"
#include "engine/core/QyManagerBase.h"
#include "engine/core/QyMessage.h"
#include "engine/core/QyResNode.h"
#include "engine/core/QySgNode.h"
#include "engine/core/QySgTransformNode.h"
#include "engine/render/QyWindowManagerBase.h"
#include "tests/support/InstancingDefNode.h"
#include "tests/support/InstancingTransformDefNode.h"
#include "tests/support/StoredBlockWriter.h"

namespace {

// A definition whose class has a manager.
class ManagedDefNode : public InstancingDefNode {
 public:
  explicit ManagedDefNode(QyManagerBase* manager) : m_pManager(manager) {}
  // With a manager here, `InitInstance` has a list to put the instance on, and `Detach` has one to
  // take the definition off.
  QyManagerBase* GetManager() const override { return m_pManager; }

 private:
  QyManagerBase* m_pManager;
};

// Definitions and the nodes made from them; every tree is broken up at the
// end so that no reference cycle outlives the test.
class QyDefNodeTest : public ::testing::Test {
 protected:
  // Runtime nodes go before definitions, because an instance holds a reference to its definition
  // while the definition's instance list counts nothing. Each group is detached completely before
  // its handles are dropped, so a node already taken apart through its parent is still alive when
  // its own turn comes.
  ~QyDefNodeTest() override {
    for (QyNodePtr& node : sgNodes) {
      static_cast<QySgNode*>(node.Get())->Detach();
    }
    sgNodes.clear();
    for (QyNodePtr& node : defNodes) static_cast<QyDefNode*>(node.Get())->Destroy(1);
    defNodes.clear();
    // The render state is reached through static calls and outlives the fixture, so a scene root
    // set by one test would otherwise still be there in the next.
    QyWindowManagerBase::ResetFrameState();
  }

  // The returned pointer is borrowed: the handle in `defNodes` keeps the definition alive until
  // the fixture ends, even after a test has destroyed or detached it.
  template <typename Def = InstancingDefNode, typename... Args>
  Def* MakeDef(const char* name, Args... args) {
    auto* def = new Def(args...);
    def->SetName(name);
    defNodes.emplace_back(def);
    return def;
  }
  // The default argument is evaluated at each call, so every call without an argument gets a fresh
  // node. A test passes its own object when it needs a derived type.
  QySgNode* MakeNode(QySgNode* node = new QySgNode) {
    sgNodes.emplace_back(node);
    return node;
  }
  // `CreateInstance` lets its own reference go and the instance list holds none, so an instance
  // without parent or manager lives only by the out handle. Copying that handle to `sgNodes` keeps
  // the returned plain pointer valid after `out` is gone.
  QySgNode* Instance(QyDefNode* def, QySgNode* parent = nullptr, const char* name = nullptr,
                     std::uint32_t uid = 0) {
    QyNodePtr out;
    def->CreateInstance(out, uid, name, parent);
    sgNodes.push_back(out);
    return static_cast<QySgNode*>(out.Get());
  }

  // Names come back in sibling order, so comparing the result checks both which children exist and
  // the order they were linked in.
  static std::vector<std::string> ChildNames(const QySgNode* node) {
    std::vector<std::string> names;
    for (const QySgNode* c = node->GetFirstChild(); c; c = c->GetNextSibling())
      names.emplace_back(c->GetName());
    return names;
  }

  std::vector<QyNodePtr> defNodes;
  // Holds the nodes a test asked for by itself. Child instances made by `InitInstance` along the
  // way are not entered here.
  std::vector<QyNodePtr> sgNodes;
};

TEST_F(QyDefNodeTest, InstancingBuildsTheTreeAndNamesTheInstances) {
  QyManagerBase manager;
  auto* lamp = MakeDef<ManagedDefNode>("Lamp", &manager);
  lamp->AddChild(MakeDef("Bulb"));
  lamp->AddChild(MakeDef("Shade"));
  QySgNode* parent = MakeNode();
  QySgNode* earlier = MakeNode();
  parent->AddChild(earlier);

  // The uid is given and the name left null, so the name is built from the definition's name and
  // the instance's place in the list: the first gets "Lamp:0".
  QySgNode* first = Instance(lamp, parent, nullptr, 77);
  ASSERT_NE(first, nullptr);
  EXPECT_STREQ(first->GetName(), "Lamp:0");
  EXPECT_EQ(first->GetUid(), 77u);
  EXPECT_EQ(first->GetParent(), parent);
  EXPECT_EQ(earlier->GetNextSibling(), first);  // appended as the last child
  EXPECT_EQ(ChildNames(first), (std::vector<std::string>{"Bulb:0", "Shade:0"}));
  EXPECT_EQ(first->GetDefinition(), lamp);
  EXPECT_EQ(first->GetFirstChild()->GetDefinition(), lamp->GetFirstChild());
  // The class's manager holds the instance (the children's classes have none).
  EXPECT_EQ(manager.GetFirstSgNode(), first);

  QySgNode* second = Instance(lamp);
  QySgNode* named = Instance(lamp, nullptr, "Desk lamp");
  EXPECT_STREQ(second->GetName(), "Lamp:1");
  EXPECT_STREQ(named->GetName(), "Desk lamp");
  // `second` was the last one named automatically, when the list held two instances. `named`
  // brought its own name, so it raises the list to three and leaves this count at 2.
  EXPECT_EQ(lamp->GetNamingCount(), 2u);  // the count at the last automatic name
  ASSERT_EQ(lamp->GetInstances().GetCount(), 3u);
  EXPECT_EQ(lamp->GetInstances()[0], first);
  // Each new instance goes to the head of the manager's runtime list, so the latest one is found
  // first.
  EXPECT_EQ(manager.GetFirstSgNode(), named);

  auto* unnamed = MakeDef("Unnamed");
  // `MakeDef` has just set a name; clearing it brings out the "NoName" fallback.
  unnamed->SetName(nullptr);
  EXPECT_STREQ(Instance(unnamed)->GetName(), "NoName:0");
}

TEST_F(QyDefNodeTest, InstanceFlagsTable) {
  // The first two numbers are set on the definition, the last three are expected on the instance.
  // Traced for the row on bits 23 and 31: 0x81800381 without those bits gives the reset flags
  // 0x01000381. The instance's own 0x40080381 without enabled, render and update (0x181 together)
  // leaves 0x40080200, and OR-ing the two gives the base flags 0x41080381.
  struct Case {
    const char* what;
    std::uint32_t defFlags;
    std::uint32_t defSecond;
    std::uint32_t resetFlags;
    std::uint32_t baseFlags;
    std::uint32_t secondFlags;
  };
  // The instance starts with the default flags 0x40080381 and second word 31.
  const Case cases[] = {
      {"defaults pass on", QY_BASEFLAG_DEFAULT, 31, 0x40080381, 0x40080381, 31},
      {"update follows the definition", 0x40080281, 31, 0x40080281, 0x40080281, 31},
      {"enabled, render and update all off", 0x40080200, 31, 0x40080200, 0x40080200, 31},
      {"bits 23 and 31 never pass", 0x80800381 | 0x1000000, 31, 0x01000381, 0x41080381, 31},
      // A loaded definition's instance is still a heap object.
      {"FromFile never passes", 0x40080381 | 0x2, 31, 0x40080381, 0x40080381, 31},
      {"other bits pass", 0x00000040, 0, 0x40, 0x40080240, 0},
      {"second word: own low bits replaced", QY_BASEFLAG_DEFAULT, 0x80000002, 0x40080381, 0x40080381,
       0x80000002},
  };
  for (const Case& c : cases) {
    auto* def = MakeDef("D");
    def->SetBaseFlags(c.defFlags);
    def->SetSecondFlags(c.defSecond);
    QySgNode* instance = Instance(def);
    EXPECT_EQ(instance->GetResetFlags(), c.resetFlags) << c.what;
    EXPECT_EQ(instance->GetBaseFlags(), c.baseFlags) << c.what;
    // The instance's own 31 is exactly the low five bits, so nothing of it survives and the result
    // equals the definition's word, for example 0x80000002 in the last row.
    EXPECT_EQ(instance->GetSecondFlags(), c.secondFlags) << c.what;
    // The definitions here are heap objects: give them back their own flag.
    def->SetBaseFlags(def->GetBaseFlags() & ~static_cast<std::uint32_t>(QY_BASEFLAG_FROMFILE));
  }
}

TEST_F(QyDefNodeTest, AnimatorLinksAreCarriedToInstancesAndOnToLaterSiblings) {
  QySgNode* animatorA = MakeNode();
  QySgNode* animatorB = MakeNode();

  // Under a parent with an animator, the instance and its children take it.
  auto* d = MakeDef<InstancingTransformDefNode>("D");
  d->AddChild(MakeDef<InstancingTransformDefNode>("C"));
  auto* parent = static_cast<QySgTransformNode*>(MakeNode(new QySgTransformNode));
  parent->SetAnimator(animatorA);
  auto* instance = static_cast<QySgTransformNode*>(Instance(d, parent));
  EXPECT_EQ(instance->GetAnimator(), animatorA);
  // The instance takes its parent's animator before its child definitions are instanced, so the
  // child finds it on its own parent in turn.
  EXPECT_EQ(static_cast<QySgTransformNode*>(instance->GetFirstChild())->GetAnimator(), animatorA);

  // A child instance with an animator of its own passes it to the later
  // transform instances that have none; earlier ones keep theirs.
  auto* e = MakeDef<InstancingTransformDefNode>("E");
  auto* before = MakeDef<InstancingTransformDefNode>("Before");
  auto* own = MakeDef<InstancingTransformDefNode>("Own");
  auto* plain = MakeDef("Plain");
  auto* after = MakeDef<InstancingTransformDefNode>("After");
  own->SetOwnAnimator(animatorB);
  e->AddChild(before);
  e->AddChild(own);
  e->AddChild(plain);
  e->AddChild(after);
  // No parent is given, so no animator comes from above and the only source is the child made from
  // `own`.
  QySgNode* top = Instance(e);
  QySgNode* c = top->GetFirstChild();
  EXPECT_EQ(static_cast<QySgTransformNode*>(c)->GetAnimator(), nullptr);
  c = c->GetNextSibling();
  EXPECT_EQ(static_cast<QySgTransformNode*>(c)->GetAnimator(), animatorB);
  // Two steps: the first reaches the instance of `plain`, which is not checked, the second that of
  // `after`. Finding the animator there shows that a definition in between does not stop it from
  // being carried on.
  c = c->GetNextSibling()->GetNextSibling();
  EXPECT_EQ(static_cast<QySgTransformNode*>(c)->GetAnimator(), animatorB);
}

TEST_F(QyDefNodeTest, SynchroniseInstancesFillsInNewChildDefinitionsOnce) {
  auto* d = MakeDef("D");
  QySgNode* first = Instance(d);
  QySgNode* second = Instance(d);
  auto* newChild = MakeDef("New");
  // Adding a child definition makes no instances by itself; the two existing instances stay
  // without a "New" child until the message arrives.
  d->AddChild(newChild);

  QyMessage sync;
  // Type 4 sits from bit 16 up, the code is shifted left by one and bit 0 is the flag: 0x40000 +
  // 18 * 2 + 1 = 0x40025, the "Synchronise Instances" action.
  sync.SetPackedWord(0x40025);
  d->HandleMessage(sync);
  ASSERT_EQ(newChild->GetInstances().GetCount(), 2u);
  EXPECT_EQ(ChildNames(first), std::vector<std::string>{"New:0"});
  EXPECT_EQ(ChildNames(second), std::vector<std::string>{"New:1"});

  // The child definition now has instances, so a repeated message passes it over instead of adding
  // doubles.
  d->HandleMessage(sync);
  EXPECT_EQ(newChild->GetInstances().GetCount(), 2u);
}

TEST_F(QyDefNodeTest, PreviewPutsANewInstanceFirstUnderTheCurrentSceneRoot) {
  QyManagerBase manager;  // keeps the instances
  auto* d = MakeDef<ManagedDefNode>("D", &manager);
  QySgNode* root = MakeNode();
  QySgNode* existing = MakeNode();
  root->AddChild(existing);
  QyWindowManagerBase::GetRenderState().m_ptrSceneRoot.Reset(root);

  QyMessage preview;
  // Packed like the synchronise word, with code 2: 0x40000 + 2 * 2 + 1 = 0x40005.
  preview.SetPackedWord(0x40005);
  d->HandleMessage(preview);
  ASSERT_EQ(d->GetInstances().GetCount(), 1u);
  // The preview goes in front of the existing child, whereas instancing under a parent through
  // `CreateInstance` appends at the end.
  EXPECT_EQ(root->GetFirstChild(), d->GetInstances()[0]);
  EXPECT_EQ(root->GetFirstChild()->GetNextSibling(), existing);

  // Without a scene root the instance stands alone.
  QyWindowManagerBase::GetRenderState().m_ptrSceneRoot.Release();
  // The handler keeps no handle for the caller, and this time there is no parent either, so the
  // manager's hold is what keeps the instance alive for the checks.
  d->HandleMessage(preview);
  ASSERT_EQ(d->GetInstances().GetCount(), 2u);
  EXPECT_EQ(d->GetInstances()[1]->GetParent(), nullptr);
}

TEST_F(QyDefNodeTest, OtherMessagesFallThroughToTheNodeBase) {
  auto* d = MakeDef("D");
  // Starting from zero makes any bit that a message switches on visible.
  d->SetBaseFlags(0);
  QyMessage message;
  message.SetPackedWord(QyMessage::Pack(QY_MESSAGE_TYPE_CALLBACK, 9, true));  // not a definition code
  d->HandleMessage(message);
  EXPECT_EQ(d->GetBaseFlags(), 0u);
  // The definition handles only callback messages itself. This type 2 message reaches the node
  // base, which switches on the flag bits given as its code.
  message.SetPackedWord(QyMessage::Pack(2, 0x100, true));
  d->HandleMessage(message);
  EXPECT_EQ(d->GetBaseFlags(), 0x100u);
  EXPECT_EQ(d->GetInstances().GetCount(), 0u);
}

TEST_F(QyDefNodeTest, ChildInsertionRefusesParentedChildrenSelfAndAncestors) {
  auto* root = MakeDef("R");
  auto* mid = MakeDef("M");
  auto* leaf = MakeDef("L");
  auto* loose = MakeDef("X");
  root->AddChild(mid);
  mid->AddChild(leaf);
  // Both insertion calls must refuse the same children, so the whole set of checks runs once for
  // each.
  for (bool first : {false, true}) {
    auto add = [first](QyDefNode* parent, QyDefNode* child) {
      return first ? parent->AddChildFirst(child) : parent->AddChild(child);
    };
    EXPECT_FALSE(add(root, leaf)) << first;  // has a parent
    EXPECT_FALSE(add(leaf, leaf)) << first;  // itself
    EXPECT_FALSE(add(leaf, root)) << first;  // its grandparent
    EXPECT_FALSE(add(leaf, nullptr)) << first;
    // The refused calls must leave no half-made links behind, neither on the child nor on the
    // parents involved.
    EXPECT_EQ(leaf->GetFirstChild(), nullptr);
    EXPECT_EQ(mid->GetFirstChild(), leaf);
    EXPECT_EQ(leaf->GetNextSibling(), nullptr);
    EXPECT_TRUE(add(leaf, loose)) << first;
    // Unlinks `loose` again; otherwise it would still have a parent in the second pass and be
    // refused. The fixture's handle keeps it alive.
    loose->Destroy(0);
  }
  auto* other = MakeDef("O");
  root->AddChildFirst(other);
  EXPECT_EQ(root->GetFirstChild(), other);
  EXPECT_EQ(other->GetNextSibling(), mid);
  EXPECT_EQ(mid->GetPrevSibling(), other);
}

TEST_F(QyDefNodeTest, DetachBreaksTheTreeAndLeavesTheManagersList) {
  QyManagerBase manager;
  auto* root = MakeDef<ManagedDefNode>("R", &manager);
  auto* child = MakeDef<ManagedDefNode>("C", &manager);
  auto* grandchild = MakeDef<ManagedDefNode>("G", &manager);
  root->AddChild(child);
  child->AddChild(grandchild);
  // Each definition joins the list separately, since linking it into the tree does not enter it
  // with the manager.
  manager.AppendDefNode(root);
  manager.AppendDefNode(child);
  manager.AppendDefNode(grandchild);
  // One call on the root is enough: it detaches the children first, each of which does the same
  // for its own and then leaves the manager's list.
  root->Detach();
  EXPECT_EQ(manager.GetFirstDefNode(), nullptr);
  EXPECT_EQ(root->GetFirstChild(), nullptr);
  EXPECT_EQ(child->GetParent(), nullptr);
  EXPECT_EQ(child->GetFirstChild(), nullptr);
  // The parent's child link and the manager's list each held a reference too; a count of 1 shows
  // that both were given back.
  EXPECT_EQ(grandchild->GetRefCount(), 1);  // the test's handle alone
}

TEST_F(QyDefNodeTest, DestroyingAMiddleChildRelinksItsNeighbours) {
  auto* p = MakeDef("P");
  auto* a = MakeDef("A");
  auto* b = MakeDef("B");
  auto* c = MakeDef("C");
  auto* b1 = MakeDef("B1");
  p->AddChild(a);
  p->AddChild(b);
  p->AddChild(c);
  b->AddChild(b1);
  // With 0 only `b` itself is unlinked, so its own child `b1` stays attached to it. With 1 the
  // child would be destroyed as well.
  b->Destroy(0);
  EXPECT_EQ(a->GetNextSibling(), c);
  EXPECT_EQ(c->GetPrevSibling(), a);
  EXPECT_EQ(b->GetParent(), nullptr);
  EXPECT_EQ(b1->GetParent(), b);
  a->Destroy(1);
  // Removing the first child must also move the parent's first-child link on, here to `c`, the one
  // child left.
  EXPECT_EQ(p->GetFirstChild(), c);
}

TEST_F(QyDefNodeTest, ResourceIsOwnedAndRenamedThroughItsDefinition) {
  auto* d = MakeDef("D");
  QyNodePtr resource(new QyResNode);
  auto* res = static_cast<QyResNode*>(resource.Get());
  d->SetResource(res);
  EXPECT_EQ(res->GetOwner(), d);
  // One reference is the test's handle, the other the definition's.
  EXPECT_EQ(resource->GetRefCount(), 2);
  // Naming an owned resource also names its definition, which is why both are compared afterwards.
  res->SetName("Mesh");
  EXPECT_STREQ(d->GetName(), "Mesh");
  EXPECT_STREQ(res->GetName(), "Mesh");

  QyNodePtr replacement(new QyResNode);
  d->SetResource(static_cast<QyResNode*>(replacement.Get()));
  EXPECT_EQ(res->GetOwner(), nullptr);
  EXPECT_EQ(resource->GetRefCount(), 1);

  // The definition's last release lets the resource go.
  QyNodePtr held(new InstancingDefNode);
  static_cast<QyDefNode*>(held.Get())->SetResource(res);
  held.Release();
  EXPECT_EQ(res->GetOwner(), nullptr);
  EXPECT_EQ(resource->GetRefCount(), 1);
}

TEST_F(QyDefNodeTest, TheBaseClassMakesNoInstance) {
  QyNodePtr def(new QyDefNode);
  // The out handle starts with a node in it, so a null afterwards proves that the call wrote to
  // it.
  QyNodePtr out(new QySgNode);
  static_cast<QyDefNode*>(def.Get())->CreateInstance(out, 0, nullptr, nullptr);
  EXPECT_FALSE(out);
}

// A stored definition block of `size` bytes: the node base, then as much of
// the definition part as fits, zeros after it.
std::vector<std::uint8_t> StoredDefinition(std::uint32_t size, std::uint32_t instanceCount = 0) {
  StoredBlockWriter writer;
  // A count other than zero describes a definition stored with live instances, which loading has
  // to refuse.
  writer.U32(QyDefNode::STORED_INSTANCES, instanceCount);
  writer.U32(QyDefNode::STORED_INSTANCES + 8, 16);  // growth step
  // The naming count and format version are nonzero, so fields that were read can be told from the
  // zeros of a newly built definition.
  writer.U32(QyDefNode::STORED_NAMING_COUNT, 3);
  writer.U32(QyDefNode::STORED_FORMAT_VERSION, 26);
  std::vector<std::uint8_t> block = writer.Finish();
  // Cuts the block off or fills it with zeros to reach exactly the requested size.
  block.resize(size);
  return block;
}

// A loaded object takes its count from its block (the block's own
// reference), so the test's handle is taken after loading; at its release
// only the block's reference is left, and the object ends.
TEST_F(QyDefNodeTest, StoredFieldsAreReadAtTheirOffsets) {
  auto* def = new QyDefNode;
  EXPECT_FALSE(def->LoadStoredFields());  // no block yet
  ASSERT_TRUE(def->LoadStoredBlock(StoredDefinition(QyDefNode::STORED_DEF_SIZE)));
  QyNodePtr held(def);
  ASSERT_TRUE(def->FixupPointers());
  ASSERT_TRUE(def->LoadStoredFields());
  EXPECT_EQ(def->GetNamingCount(), 3u);
  EXPECT_EQ(def->GetFormatVersion(), 26u);
  EXPECT_EQ(def->GetInstances().GetCount(), 0u);
  EXPECT_EQ(def->GetParent(), nullptr);
}

TEST_F(QyDefNodeTest, StoredFieldsRefuseShortBlocksAndStoredInstances) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> block;
  };
  // The first block is 180 bytes long: the naming count at 176 is still complete, but the format
  // version at 180 is gone. The second has its full 184 bytes and fails on the instance count
  // alone.
  const Case cases[] = {
      {"one byte short", StoredDefinition(QyDefNode::STORED_DEF_SIZE - 4)},
      {"instances stored", StoredDefinition(QyDefNode::STORED_DEF_SIZE, 1)},
  };
  for (const Case& c : cases) {
    auto* def = new QyDefNode;
    ASSERT_TRUE(def->LoadStoredBlock(c.block)) << c.what;
    QyNodePtr held(def);
    EXPECT_FALSE(def->LoadStoredFields()) << c.what;
    // Both fields must keep their initial zeros although the blocks hold a naming count of 3,
    // since a refused load changes nothing.
    EXPECT_EQ(def->GetFormatVersion(), 0u) << c.what;
    EXPECT_EQ(def->GetNamingCount(), 0u) << c.what;
  }
}

TEST_F(QyDefNodeTest, StoredTransformDefinitionReadsItsMatrixChannelAndFaceCamera) {
  StoredBlockWriter writer;
  writer.U32(QyDefTransformNode::STORED_LAST_WORD, 0);
  writer.U32(QyDefTransformNode::STORED_TRANSFORM_WORD, 0xABC);
  // Stores each element's own index as a float, in row order, so a value names its place:
  // `m[0][1]` is 1 and `m[3][2]` is 4 * 3 + 2 = 14.
  for (std::uint32_t i = 0; i < 16; ++i) {
    writer.U32(QyDefTransformNode::STORED_MATRIX + 4 * i,
               std::bit_cast<std::uint32_t>(static_cast<float>(i)));
  }
  writer.U32(QyDefTransformNode::STORED_CHANNEL, static_cast<std::uint32_t>(-1));
  writer.U32(QyDefTransformNode::STORED_SECOND_WORD, 5);
  writer.U32(QyDefTransformNode::STORED_FACE_CAMERA, 1);
  auto* def = new QyDefTransformNode;
  ASSERT_TRUE(def->LoadStoredBlock(writer.Finish()));
  QyNodePtr held(def);
  ASSERT_TRUE(def->LoadStoredFields());
  EXPECT_EQ(def->GetTransformWord(), 0xABCu);
  EXPECT_EQ(def->GetMatrix().m[0][1], 1.0f);
  EXPECT_EQ(def->GetMatrix().m[3][2], 14.0f);
  EXPECT_EQ(def->GetChannelIndex(), -1);
  EXPECT_EQ(def->GetSecondWord(), 5u);
  EXPECT_EQ(def->GetFaceCamera(), 1u);
  // The transform class hands out its own matrix by address, where the base definition returns
  // null.
  EXPECT_EQ(def->GetDefMatrix(), &def->GetMatrix());

  // A block that ends inside the transform part is refused whole.
  auto* shortDef = new QyDefTransformNode;
  ASSERT_TRUE(shortDef->LoadStoredBlock(StoredDefinition(QyDefTransformNode::STORED_TRANSFORM_SIZE - 4)));
  QyNodePtr shortHeld(shortDef);
  EXPECT_FALSE(shortDef->LoadStoredFields());
  // The definition part of this block is complete and carries version 26, so a zero here shows
  // that a cut in the transform part also keeps the parent's fields from being taken.
  EXPECT_EQ(shortDef->GetFormatVersion(), 0u);
  EXPECT_EQ(shortDef->GetChannelIndex(), -1);
}

}  // namespace
