/*
 * Checks the built-in texts against samples from the table, then walks every message and language
 * pair to make sure none is empty. Out-of-range arguments are tested with the throwing reporter,
 * which turns each failed assertion into an exception whose text names the check that failed.
 */
#include "xq/common/XQBakedMsgs.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/ThrowingFatalReporter.h"
#include "xq/platform/XQLanguages.h"

namespace {

TEST(XQBakedMsgsTest, TextsByMessageAndLanguage) {
  struct Case {
    std::int32_t msgId;
    std::int32_t language;
    std::u16string text;
  } cases[] = {
      {0, 0, u"Calvorn - Thessary"},
      {0, 1, u"Calvorn : Thessary"},
      {0, 3, u"Calvorn - El Thessary"},
      {4, 0, u"English"},
      {4, 1, u"Fran\u00e7ais"},
      {4, 2, u"Deutsch"},
      {4, 3, u"Espa\u00f1ol"},
      {4, 4, u"Italiano"},
      {1, 3, u"El juego no se ha instalado todav\u00eda."},
      {2, 2, u"Fehler beim Aufruf von DirectX."},
      {6, 2, u"Die Qyvern-Anwendung Calvorn: Thessary l\u00e4uft bereits."},
      {5, 4, u"Il gioco non pu\u00f2 essere avviato, se la memoria virtuale \u00e8 disabilitata."},
  };
  // Both sides are compared as strings because comparing the raw pointers would only compare
  // addresses.
  for (const Case& c : cases)
    EXPECT_EQ(std::u16string(XQBakedMsgs(c.msgId, c.language)), c.text) << c.msgId << "/" << c.language;

  // Every message exists in every language.
  for (std::int32_t msgId = 0; msgId < XQ_BAKED_NUM_MSGS; ++msgId)
    for (std::int32_t language = 0; language < XQ_NUM_LANGUAGES; ++language)
      EXPECT_NE(XQBakedMsgs(msgId, language)[0], u'\0') << msgId << "/" << language;
}

TEST(XQBakedMsgsTest, SpanishNotInstalledEndsInTodavia) {
  const std::u16string text = XQBakedMsgs(1, 3);
  ASSERT_EQ(text.size(), 36u);
  EXPECT_EQ(text.substr(28), u"todav\u00eda.");
}

TEST(XQBakedMsgsTest, OutOfRangeIsFatal) {
  ScopedThrowingFatalReporter reporter;
  struct Case {
    std::int32_t msgId;
    std::int32_t language;
    const char* message;
  } cases[] = {
      {7, 0, "Assert failure: (msgId>=0&&msgId<XQ_BAKED_NUM_MSGS)"},
      {-1, 0, "Assert failure: (msgId>=0&&msgId<XQ_BAKED_NUM_MSGS)"},
      {0, 5, "Assert failure: (language>=0&&language<XQ_NUM_LANGUAGES)"},
      {0, -1, "Assert failure: (language>=0&&language<XQ_NUM_LANGUAGES)"},
  };
  for (const Case& c : cases) {
    try {
      XQBakedMsgs(c.msgId, c.language);
      // Records the failure without leaving the test, so the remaining cases still run.
      ADD_FAILURE() << c.msgId << "/" << c.language << " went through";
    } catch (const QyFatalException& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

}  // namespace
