/*
 * Checks the state that `XQObject2D` keeps by itself, through a subclass that adds none of its
 * own. One test covers the starting values, one runs a table of changes against a cleaned object
 * to see which of them raise a dirty flag, and one follows the arithmetic of scales and moves into
 * a copy.
 */
#include "xq/graphics2d/XQObject2D.h"

#include <gtest/gtest.h>

namespace {

// The least concrete object: no vertices of its own.
class PlainObject : public XQObject2D {
 public:
  // Empty bodies for the four pure virtual functions, so that whatever the tests observe comes
  // from the base class.
  void SetColour(const XQColour& /*colour*/) override {}
  void SetAlpha(std::uint8_t /*alpha*/) override {}
  float GetExtentX() const override { return 0.0f; }
  float GetExtentY() const override { return 0.0f; }
};

TEST(XQObject2DTest, StartsDirtyAtTheOriginWithScaleOne) {
  PlainObject object;
  EXPECT_TRUE(object.IsDirty());
  EXPECT_TRUE(object.IsVisible());
  EXPECT_EQ(object.GetScale().x, 1.0f);
  EXPECT_EQ(object.GetScale().y, 1.0f);
  EXPECT_EQ(object.GetPosition(), XQVector3(0.0f, 0.0f, 0.0f));
  EXPECT_EQ(object.GetTexture(), nullptr);
  object.ClearDirty();
  EXPECT_FALSE(object.IsDirty());
}

TEST(XQObject2DTest, WhichChangesMarkItDirty) {
  struct Case {
    const char* name;
    // A plain function pointer is enough, as the lambdas in the table capture nothing.
    void (*change)(XQObject2D&);
    bool dirty;
  };
  const Case cases[] = {
      {"same position", [](XQObject2D& o) { o.SetPosition(XQVector3(1.0f, 2.0f, 0.5f)); }, false},
      {"same x and y", [](XQObject2D& o) { o.SetPosition(1.0f, 2.0f); }, false},
      {"same x", [](XQObject2D& o) { o.SetX(1.0f); }, false},
      {"same z", [](XQObject2D& o) { o.SetZ(0.5f); }, false},
      {"new y", [](XQObject2D& o) { o.SetY(3.0f); }, true},
      {"new z", [](XQObject2D& o) { o.SetZ(0.25f); }, true},
      {"move by nothing", [](XQObject2D& o) { o.Move(0.0f, 0.0f); }, true},
      {"move by a zero vector", [](XQObject2D& o) { o.Move(XQVector3(0.0f, 0.0f, 0.0f)); }, true},
      {"same scale pair", [](XQObject2D& o) { o.SetScale(XQVector2(2.0f, 3.0f)); }, false},
      {"new scale pair", [](XQObject2D& o) { o.SetScale(XQVector2(2.0f, 4.0f)); }, true},
      {"same scale floats", [](XQObject2D& o) { o.SetScale(2.0f, 3.0f); }, true},
      {"same scale x", [](XQObject2D& o) { o.SetScaleX(2.0f); }, true},
      {"scale y by 1", [](XQObject2D& o) { o.MultiplyScaleY(1.0f); }, true},
      {"scale by (1, 1)", [](XQObject2D& o) { o.MultiplyScale(XQVector2(1.0f, 1.0f)); }, true},
      {"texture", [](XQObject2D& o) { o.SetTexture(nullptr); }, false},
  };
  for (const Case& c : cases) {
    PlainObject object;
    // These are the values that the "same" rows repeat, so a change here has to be made in the
    // table too.
    object.SetPosition(XQVector3(1.0f, 2.0f, 0.5f));
    object.SetScale(2.0f, 3.0f);
    // A new object is dirty and the setters above mark it again; without this call the rows that
    // expect false would fail.
    object.ClearDirty();
    c.change(object);
    EXPECT_EQ(object.IsDirty(), c.dirty) << c.name;
  }
}

TEST(XQObject2DTest, ScalesMultiplyMovesAddAndCopiesTakeEverything) {
  PlainObject object;
  // From scale (1, 1): x is 1 * 2 * 0.5 = 1 and y is 1 * 3 = 3.
  object.MultiplyScale(2.0f, 3.0f);
  object.MultiplyScaleX(0.5f);
  EXPECT_EQ(object.GetScale().x, 1.0f);
  EXPECT_EQ(object.GetScale().y, 3.0f);
  object.Move(XQVector3(1.0f, 2.0f, 0.25f));
  // The move by two floats leaves z alone, so z keeps the 0.25 of the first move while x reaches 1
  // + 1 and y 2 + 1.
  object.Move(1.0f, 1.0f);
  EXPECT_EQ(object.GetX(), 2.0f);
  EXPECT_EQ(object.GetY(), 3.0f);
  EXPECT_EQ(object.GetZ(), 0.25f);
  object.SetVisible(false);

  PlainObject copy;
  // Cleaned first, so that the dirty state found at the end can only have come from `object`.
  copy.ClearDirty();
  copy.CopyFrom(object);
  EXPECT_EQ(copy.GetPosition(), object.GetPosition());
  EXPECT_EQ(copy.GetScale().y, 3.0f);
  EXPECT_FALSE(copy.IsVisible());
  EXPECT_TRUE(copy.IsDirty());
}

}  // namespace
