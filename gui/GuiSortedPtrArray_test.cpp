#include "gui/GuiSortedPtrArray.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

struct Named {
  explicit Named(const char* text) : name(text) {}
  const Gui::GString<char>& GetKeyName() const { return name; }
  Gui::GString<char> name;
};

TEST(GuiSortedPtrArrayTest, KeepsHashOrderAndFindsByName) {
  std::vector<std::unique_ptr<Named>> objects;
  Gui::GuiSortedPtrArray<Named> array(256);
  EXPECT_EQ(array.GetCapacity(), 256u);
  EXPECT_EQ(array.LowerBound(5), 0u);
  for (const char* name : {"VF", "S", "SC", "alpha", "\xE9t\xE9", "zeta", ""}) {
    objects.push_back(std::make_unique<Named>(name));
    array.InsertSorted(objects.back().get());
  }
  for (std::uint32_t i = 1; i < array.GetCount(); ++i)
    EXPECT_LE(array[i - 1]->name.GetHash(), array[i]->name.GetHash());
  for (const auto& object : objects)
    EXPECT_EQ(array.Find(object->name), object.get()) << object->name.c_str();
  EXPECT_EQ(array.Find("missing"), nullptr);
  EXPECT_EQ(array.FindRange(Gui::GString<char>("missing").GetHash()).first, -1);
}

TEST(GuiSortedPtrArrayTest, EqualHashesStayFindableNewestFirst) {
  // "SC" and "QG" both hash to 0xE1: ((1*2)^'S')*2 ^ 'C' = ((1*2)^'Q')*2 ^ 'G'.
  ASSERT_EQ(Gui::GString<char>("SC").GetHash(), Gui::GString<char>("QG").GetHash());
  Named older("SC");
  Named newer("QG");
  Named twin("SC");
  Gui::GuiSortedPtrArray<Named> array;
  array.InsertSorted(&older);
  array.InsertSorted(&newer);
  const auto range = array.FindRange(0xE1);
  ASSERT_EQ(range.first, 0);
  ASSERT_EQ(range.last, 1);
  EXPECT_EQ(array[0], &newer);
  EXPECT_EQ(array.Find("SC"), &older);
  EXPECT_EQ(array.Find("QG"), &newer);
  // A second object of the same name stands first and is found first;
  // removing it brings the older one back.
  array.InsertSorted(&twin);
  EXPECT_EQ(array.Find("SC"), &twin);
  array.RemoveObject(&twin);
  EXPECT_EQ(array.Find("SC"), &older);
  // Every occurrence goes.
  array.InsertSorted(&older);
  array.RemoveObject(&older);
  EXPECT_EQ(array.Find("SC"), nullptr);
  EXPECT_EQ(array.GetCount(), 1u);
}

// A large array searched many times between changes answers through its
// index of text hashes: names alike but for their digits share the weak
// order hash in long runs, a name held twice answers with its first element
// (the newer), and a change sends the searches back to the hashes until the
// index is made again, with the same answers all along.
TEST(GuiSortedPtrArrayTest, ManySearchesOfAlikeNamesAnswerAsTheWalkDoes) {
  std::vector<std::unique_ptr<Named>> objects;
  objects.reserve(3050);
  for (int i = 0; i < 3000; ++i)
    objects.push_back(
        std::make_unique<Named>(("FE_Control_" + std::to_string(i * 7919 % 100000) + "_Text").c_str()));
  for (int i = 0; i < 50; ++i) objects.push_back(std::make_unique<Named>(objects[i * 7]->name.c_str()));
  Gui::GuiSortedPtrArray<Named> array;
  for (const auto& object : objects) array.InsertSorted(object.get());
  const auto walk = [&](const Gui::GString<char>& name) -> Named* {
    for (std::uint32_t i = 0; i < array.GetCount(); ++i)
      if (array[i]->name == name) return array[i];
    return nullptr;
  };
  std::uint32_t longestRun = 0;
  for (std::uint32_t i = 0, run = 0; i < array.GetCount(); ++i) {
    run = i > 0 && array[i]->name.GetHash() == array[i - 1]->name.GetHash() ? run + 1 : 1;
    longestRun = std::max(longestRun, run);
  }
  ASSERT_GE(longestRun, 4u) << "the names share order hashes";
  const auto checkAll = [&](const char* when) {
    for (int pass = 0; pass < 2; ++pass) {
      for (const auto& object : objects) ASSERT_EQ(array.Find(object->name), walk(object->name)) << when;
    }
    EXPECT_EQ(array.Find("FE_Control_99999_Text"), nullptr) << when;
    EXPECT_EQ(array.Find(""), nullptr) << when;
  };
  checkAll("after the inserts");
  // The newest of equal hashes stands first: the later object of the name.
  EXPECT_EQ(array.Find(objects[0]->name), objects[3000].get());
  array.RemoveObject(objects[3000].get());
  EXPECT_EQ(array.Find(objects[0]->name), objects[0].get());
  checkAll("after a removal");
  array.InsertSorted(objects[3000].get());
  EXPECT_EQ(array.Find(objects[0]->name), objects[3000].get());
  checkAll("after an insert");
}

// The search reads a table of hashes kept beside the cells: after any mix of
// inserts, removals (by object, position and value), appends, cells filled
// through AddDefault and clears, every search answers as a walk over the
// elements themselves does.
TEST(GuiSortedPtrArrayTest, SearchesAgreeWithTheElementsThroughEveryChange) {
  std::vector<std::unique_ptr<Named>> objects;
  objects.reserve(62);
  for (int i = 0; i < 60; ++i)
    objects.push_back(std::make_unique<Named>(("N" + std::to_string(i % 45)).c_str()));
  objects.push_back(std::make_unique<Named>("SC"));
  objects.push_back(std::make_unique<Named>("QG"));  // the same hash as "SC"
  Gui::GuiSortedPtrArray<Named> array;
  std::mt19937 random(7);
  const auto check = [&](int step) {
    for (std::uint32_t i = 1; i < array.GetCount(); ++i)
      ASSERT_LE(array[i - 1]->name.GetHash(), array[i]->name.GetHash()) << "step " << step;
    for (const auto& object : objects) {
      const std::uint32_t key = object->name.GetHash();
      std::uint32_t lower = 0;
      while (lower < array.GetCount() && array[lower]->name.GetHash() < key) ++lower;
      ASSERT_EQ(array.LowerBound(key), lower) << "step " << step;
      Named* first = nullptr;
      for (std::uint32_t i = lower; i < array.GetCount() && !first; ++i) {
        if (array[i]->name == object->name) first = array[i];
      }
      ASSERT_EQ(array.Find(object->name), first) << "step " << step << " " << object->name.c_str();
    }
  };
  for (int step = 0; step < 600; ++step) {
    Named* object = objects[random() % objects.size()].get();
    switch (random() % 10) {
      case 0:
      case 1:
      case 2:
        array.InsertSorted(object);
        break;
      case 3:
        array.RemoveObject(object);
        break;
      case 4:
        if (array.GetCount() > 0) array.RemoveAt(static_cast<std::uint32_t>(random() % array.GetCount()));
        break;
      case 5:
        array.Remove(object);
        break;
      case 6:  // the end of the order: the largest hash goes last
        if (array.GetCount() == 0 || array[array.GetCount() - 1]->name.GetHash() <= object->name.GetHash())
          array.Append(object);
        break;
      case 7:  // the start of the order: the smallest hash goes first
        if (array.GetCount() == 0 || array[0]->name.GetHash() > object->name.GetHash()) array.Prepend(object);
        break;
      case 8:
        if (array.GetCount() == 0 || array[array.GetCount() - 1]->name.GetHash() <= object->name.GetHash())
          array.AddDefault() = object;
        break;
      default:
        if (random() % 20 == 0) array.Clear();
        break;
    }
    check(step);
  }
}

}  // namespace
