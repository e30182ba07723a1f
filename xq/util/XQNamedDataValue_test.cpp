/*
 * Exercises values through a real store, since the value class has no public way to give itself a
 * type or a name. A fixture fills the store with single values of the seven types and one integer
 * array, and the tests then read and write them by name. Misuse is tested twice: once by comparing
 * the reported message, and once with a reporter that returns, to reach the fallback results
 * behind the assertions.
 */
#include "xq/util/XQNamedDataValue.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/support/ThrowingFatalReporter.h"
#include "xq/util/XQNamedDataStore.h"

namespace {

// The fallback text equals none of the expected messages, so an access that reports nothing fails
// the comparison.
std::string ValueFatalText(const std::function<void()>& action) {
  return QyFatalTextOf(action, "(no fatal error)");
}

// Each test gets its own fixture object and so a newly filled store; changes made in one test do
// not reach the next.
class XQNamedDataValueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::int32_t five = 5;
    const float half = 0.5f;
    const std::int32_t yes = 1;
    const float xyz[3] = {1.0f, 2.0f, 3.0f};
    const std::int32_t ints[3] = {10, 20, 30};
    m_store.NewSingleValue("b", "count", XQ_NDT_INTEGER, &five);
    m_store.NewSingleValue("b", "ratio", XQ_NDT_FLOAT, &half);
    m_store.NewSingleValue("b", "flag", XQ_NDT_BOOLEAN, &yes);
    m_store.NewSingleValue("b", "pos", XQ_NDT_VECTOR3, xyz);
    m_store.NewSingleValue("b", "fixed", XQ_NDT_STRING, "fixed text");
    m_store.NewSingleValue("b", "note", XQ_NDT_MUTABLE_STRING, "first");
    m_store.NewSingleValue("b", "code", XQ_NDT_HEX_BYTES, "01 02");
    m_store.NewArrayWithValues("b", "ints", XQ_NDT_INTEGER, 3, ints, 0);
  }
  // The name must be one that SetUp created, because the result is dereferenced at once.
  XQNamedDataValue& Var(const char* name) { return *m_store.GetVar("b", name, 0); }

  XQNamedDataStore m_store;
};

TEST_F(XQNamedDataValueTest, TypedAccessorsReadAndWrite) {
  EXPECT_EQ(Var("count").GetType(), XQ_NDT_INTEGER);
  EXPECT_EQ(Var("count").GetNumElements(), XQNDS_NOT_AN_ARRAY);
  Var("count").SetInteger(-3);
  EXPECT_EQ(Var("count").GetInteger(), -3);
  Var("ratio").SetFloat(2.5f);
  EXPECT_EQ(Var("ratio").GetFloat(), 2.5f);
  // Reading 7 back shows that a boolean is not reduced to 0 or 1.
  Var("flag").SetBoolean(7);
  EXPECT_EQ(Var("flag").GetBoolean(), 7);
  const float xyz[3] = {4.0f, 5.0f, 6.0f};
  Var("pos").SetVector3(xyz);
  EXPECT_EQ(Var("pos").GetVector3()[2], 6.0f);
  EXPECT_STREQ(Var("fixed").GetString(), "fixed text");
  EXPECT_STREQ(Var("code").GetHexBytes(), "01 02");
  // Index 2 is the last valid one of three; element 0 is read afterwards to show that it kept its
  // 10.
  Var("ints").SetInteger(99, 2);
  EXPECT_EQ(Var("ints").GetInteger(2), 99);
  EXPECT_EQ(Var("ints").GetIntegerArray()[0], 10);
}

TEST_F(XQNamedDataValueTest, MutableStringsKeepOnlyTheirLatestText) {
  Var("note").SetMutableString("second");
  Var("note").SetMutableString("third");
  EXPECT_STREQ(Var("note").GetString(), "third");
  // Null drops the text, and the getter then returns null rather than an empty string.
  Var("note").SetMutableString(nullptr);
  EXPECT_EQ(Var("note").GetString(), nullptr);
  Var("note").SetMutableString("last");  // freed with the store (the leak check watches)
}

TEST_F(XQNamedDataValueTest, WrongTypeOrIndexFailsItsAssertion) {
  struct Case {
    std::function<void()> access;
    const char* message;
  };
  // The cases cover both mismatches of single and array, both ends of the range and wrong types.
  // The low end uses -2 because -1 is XQNDS_NOT_AN_ARRAY and would fail the earlier assertion
  // instead.
  const Case cases[] = {
      {[&] { Var("count").GetInteger(0); }, "Assert failure: (index == XQNDS_NOT_AN_ARRAY)"},
      {[&] { Var("ints").GetInteger(); }, "Assert failure: (index != XQNDS_NOT_AN_ARRAY)"},
      {[&] { Var("ints").GetInteger(3); }, "Assert failure: (index < m_numElements)"},
      {[&] { Var("ints").GetInteger(-2); }, "Assert failure: (index < m_numElements)"},
      {[&] { Var("ratio").GetInteger(); }, "Assert failure: (m_type == XQ_NDT_INTEGER)"},
      {[&] { Var("count").GetFloat(); }, "Assert failure: (m_type == XQ_NDT_FLOAT)"},
      {[&] { Var("count").GetVector3(); }, "Assert failure: (m_type == XQ_NDT_VECTOR3)"},
      {[&] { Var("code").GetString(); },
       "Assert failure: (m_type == XQ_NDT_STRING || m_type == XQ_NDT_MUTABLE_STRING)"},
      {[&] { Var("fixed").GetHexBytes(); }, "Assert failure: (m_type == XQ_NDT_HEX_BYTES)"},
      {[&] { Var("fixed").SetMutableString("x"); }, "Assert failure: (m_type == XQ_NDT_MUTABLE_STRING)"},
      {[&] { Var("count").SetBoolean(1); }, "Assert failure: (m_type == XQ_NDT_BOOLEAN)"},
      {[&] { Var("count").GetIntegerArray(); }, "Assert failure: (m_numElements != XQNDS_NOT_AN_ARRAY)"},
      {[&] { Var("ints").GetFloatArray(); }, "Assert failure: (m_type == XQ_NDT_FLOAT)"},
      {[&] { Var("count").GetBoolean(); },
       "XQNamedDataValue::GetBoolean: type of \"count\" is XQ_NDT_INTEGER, not boolean"},
  };
  for (const Case& c : cases) EXPECT_EQ(ValueFatalText(c.access), c.message);
  // No case writes to "note", so the text from SetUp must still be there.
  EXPECT_STREQ(Var("note").GetString(), "first");
}

TEST_F(XQNamedDataValueTest, AccessGoesOnHarmlesslyWhenTheReporterReturns) {
  // This reporter does nothing and returns, so the accessors run on past their failed assertion
  // and must stop by themselves. An index of 1000000 lies far outside the three elements.
  QyFatalReporter previous = QySetFatalReporter([](const char*, int, const char*) {});
  EXPECT_EQ(Var("ints").GetInteger(1000000), 0);
  Var("ints").SetInteger(1, 1000000);
  EXPECT_EQ(Var("count").GetVector3(), nullptr);
  // Puts the earlier reporter back so that later tests get their fatal errors reported as before.
  QySetFatalReporter(previous);
}

TEST(XQNamedDataValueTypeTest, TypeNamesFollowTheTypes) {
  EXPECT_STREQ(XQNamedDataValue::GetTypeName(XQ_NDT_NO_TYPE_SET), "XQ_NDT_NO_TYPE_SET");
  EXPECT_STREQ(XQNamedDataValue::GetTypeName(XQ_NDT_HEX_BYTES), "XQ_NDT_HEX_BYTES");
  EXPECT_STREQ(XQNamedDataValue::GetTypeName(XQ_NDT_MUTABLE_STRING), "XQ_NDT_MUTABLE_STRING");
  // XQ_NDT_END is 8, the first value past the name table.
  EXPECT_STREQ(XQNamedDataValue::GetTypeName(XQ_NDT_END), "?");
  const XQNamedDataValue fresh;
  EXPECT_EQ(fresh.GetType(), XQ_NDT_NO_TYPE_SET);
  EXPECT_EQ(fresh.GetName(), nullptr);
  EXPECT_EQ(fresh.GetNumElements(), XQNDS_NOT_AN_ARRAY);
}

}  // namespace
