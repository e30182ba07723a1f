#include "xq/containers/XQDoublyLinkedList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/ThrowingFatalReporter.h"

namespace {

TEST(XQDoublyLinkedListTest, PushBackLinksNodesInOrder) {
  XQDoublyLinkedList<int*> list;
  int values[4] = {10, 20, 30, 40};
  std::vector<XQDoublyLinkedList<int*>::Node*> nodes;
  for (int& value : values) nodes.push_back(list.PushBack(&value));
  EXPECT_EQ(list.GetCount(), 4u);
  for (std::uint32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(list.At(i), &values[i]);
    EXPECT_EQ(nodes[i]->element, &values[i]);
    EXPECT_EQ(nodes[i]->previous, i > 0 ? nodes[i - 1] : nullptr);
    EXPECT_EQ(nodes[i]->next, i < 3 ? nodes[i + 1] : nullptr);
  }
  // Elements are given by reference.
  int other = 99;
  list.At(2) = &other;
  EXPECT_EQ(nodes[2]->element, &other);
}

// Re-pointing one link shows which way At walked: only a walk through that
// link lands on the stray node.
TEST(XQDoublyLinkedListTest, LowerHalfWalksForwardTheRestBackward) {
  const char* names[] = {"a", "b", "c", "d", "e"};
  XQDoublyLinkedList<const char*> list;
  std::vector<XQDoublyLinkedList<const char*>::Node*> nodes;
  for (const char* name : names) nodes.push_back(list.PushBack(name));

  XQDoublyLinkedList<const char*>::Node stray{nullptr, nullptr, "stray"};
  XQDoublyLinkedList<const char*>::Node beforeStray{&stray, nullptr, "before stray"};
  stray.previous = &beforeStray;

  // At(2) on 5: 2 is not below 5 / 2, so two steps back from "e".
  auto* savedPrevious = nodes[4]->previous;
  nodes[4]->previous = &stray;
  EXPECT_STREQ(list.At(2), "before stray");
  EXPECT_STREQ(list.At(1), "b");  // forward, untouched
  nodes[4]->previous = savedPrevious;

  // At(1): one step forward from "a".
  auto* savedNext = nodes[0]->next;
  nodes[0]->next = &stray;
  EXPECT_STREQ(list.At(1), "stray");
  EXPECT_STREQ(list.At(2), "c");  // backward, untouched
  EXPECT_STREQ(list.At(0), "a");
  EXPECT_STREQ(list.At(4), "e");
  nodes[0]->next = savedNext;
}

TEST(XQDoublyLinkedListTest, IndexAtOrBeyondTheCountFailsTheAssertion) {
  ScopedThrowingFatalReporter reporter;
  XQDoublyLinkedList<int*> list;
  try {
    list.At(0);
    FAIL() << "no assertion on an empty list";
  } catch (const QyFatalException& e) {
    EXPECT_STREQ(e.what(), "Assert failure: (node)");
  }
  int value = 1;
  list.PushBack(&value);
  list.PushBack(&value);
  EXPECT_THROW(list.At(2), QyFatalException);
  EXPECT_THROW(list.At(0xFFFFFFFFu), QyFatalException);
  EXPECT_EQ(list.At(1), &value);
}

}  // namespace
