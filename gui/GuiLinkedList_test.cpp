/*
 * Checks that deleting the head of a chain destroys every node in order, however long the chain
 * is.
 */
#include "gui/GuiLinkedList.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class Node : public Gui::GuiLinkedList<Node> {
 public:
  Node(int id, std::vector<int>* log) : m_id(id), m_log(log) {}
  // Logs before the base destructor runs, and that one deletes the successors, so the head's id
  // comes first.
  ~Node() override { m_log->push_back(m_id); }

 private:
  int m_id;
  std::vector<int>* m_log;
};

TEST(GuiLinkedListTest, DeletingTheHeadDeletesTheChainFrontToBack) {
  std::vector<int> log;
  auto* head = new Node(0, &log);
  for (int i = 1; i < 4; ++i) head->Append(new Node(i, &log));
  EXPECT_NE(head->GetNext(), nullptr);
  delete head;
  EXPECT_EQ(log, (std::vector<int>{0, 1, 2, 3}));
}

TEST(GuiLinkedListTest, ALongChainNeedsNoDeepStack) {
  std::vector<int> log;
  auto* head = new Node(0, &log);
  Node* last = head;
  for (int i = 1; i < 200000; ++i) {
    auto* node = new Node(i, &log);
    last->Append(node);  // walks from `last`, not the head
    last = node;
  }
  // A destructor that recursed into its successor would nest 200000 calls here.
  delete head;
  ASSERT_EQ(log.size(), 200000u);
  EXPECT_EQ(log.back(), 199999);
}

}  // namespace
