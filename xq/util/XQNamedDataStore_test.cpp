/*
 * Checks the text form of the named-data store and the calls that fill and query it. Text goes
 * through Read into a store, is looked up by name, index or block, and comes back through Write,
 * so many tests compare a round trip with the text they began with. Failures are caught as message
 * texts and compared word for word, which makes the messages part of what is fixed here. Values
 * can also be added directly, where an array must be opened, filled and closed before the next
 * value. Other tests cover growth of the storage, limits on names and sizes, and the state left
 * after an error or a reset.
 */
#include "xq/util/XQNamedDataStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/ThrowingFatalReporter.h"
#include "xq/storage/XQStreamGrowableMemory.h"
#include "xq/storage/XQStreamMemory.h"
#include "xq/util/XQTokenParser.h"

namespace {

// Gives the text of the fatal error the action raises, or the second argument when there is none.
// Tests that expect success compare with that same text.
std::string StoreFatalText(const std::function<void()>& action) {
  return QyFatalTextOf(action, "(no fatal error)");
}

// The size is passed along, so a zero byte inside the text reaches the reader as part of the
// source.
void Read(XQNamedDataStore& store, const std::string& text) {
  XQStreamMemory stream(text.data(), static_cast<std::uint32_t>(text.size()));
  store.TextRead(stream);
}

// The bytes are copied into a string by their size, because the stream ends with this call.
std::string Write(XQNamedDataStore& store) {
  XQStreamGrowableMemory stream;
  store.TextWrite(stream);
  return std::string(reinterpret_cast<const char*>(stream.GetBuffer()), stream.GetSize());
}

// The exact layout TextWrite produces: tabs, carriage return and line feed, six decimals, and
// array elements on lines of their own with their index. It holds each type as a single value and,
// except for M, which the reader refuses as an array, as an array too. A change to the written
// layout has to be made here as well.
const char kAlpha[] =
    "{alpha}\r\n"
    "\tI:\tcount = 5\r\n"
    "\tF:\tspeed = 1.500000\r\n"
    "\tS:\tname = \"  hello world \"\r\n"
    "\tB:\tflag = TRUE\r\n"
    "\tV:\tpos = [ 1.000000, -2.500000, 3.000000 ]\r\n"
    "\tH:\tcode = \"0a 1b 2c\"\r\n"
    "\tM:\tnote = \"mutable\"\r\n"
    "\tI[2]:\tlist\r\n"
    "\t\t[0] = -7\r\n"
    "\t\t[1] = 2147483647\r\n"
    "\tF[1]:\tspeeds\r\n"
    "\t\t[0] = -0.250000\r\n"
    "\tS[2]:\tnames\r\n"
    "\t\t[0] = \"\"\r\n"
    "\t\t[1] = \"b c\"\r\n"
    "\tB[1]:\tflags\r\n"
    "\t\t[0] = FALSE\r\n"
    "\tV[1]:\tpoints\r\n"
    "\t\t[0] = [ 0.000000, 1.000000, 2.000000 ]\r\n"
    "\tH[1]:\tcodes\r\n"
    "\t\t[0] = \"ff\"\r\n"
    "\tI[0]:\tempty\r\n"
    "{\\alpha}\r\n"
    "{sets/paris/map.txt}\r\n"
    "\tB:\tx = FALSE\r\n"
    "{\\sets/paris/map.txt}\r\n";

TEST(XQNamedDataStoreTest, WritesBackExactlyTheLinesItRead) {
  XQNamedDataStore store;
  Read(store, kAlpha);
  EXPECT_EQ(store.GetNumBlocks(), 2u);
  // An array counts as one value whatever its length: 14 in the first block and 1 in the second.
  EXPECT_EQ(store.GetNumValues(), 15u);
  EXPECT_EQ(Write(store), kAlpha);

  XQNamedDataStore again;
  // Reads the store's own output, not the constant, so the writer's text is shown to be readable
  // too.
  Read(again, Write(store));
  EXPECT_EQ(Write(again), kAlpha);
}

TEST(XQNamedDataStoreTest, ReadsEveryTypeThroughTheAccessors) {
  XQNamedDataStore store;
  Read(store, kAlpha);
  // Block and variable names are found whatever their case; the stored spelling stays as it was
  // read.
  EXPECT_EQ(store.GetVar("ALPHA", "Count", XQ_NDT_INTEGER)->GetInteger(), 5);
  EXPECT_EQ(store.GetVar("alpha", "speed", XQ_NDT_FLOAT)->GetFloat(), 1.5f);
  EXPECT_STREQ(store.GetVar("alpha", "name", XQ_NDT_STRING)->GetString(), "  hello world ");
  EXPECT_EQ(store.GetVar("alpha", "flag", XQ_NDT_BOOLEAN)->GetBoolean(), 1);
  const float* pos = store.GetVar("alpha", "pos", XQ_NDT_VECTOR3)->GetVector3();
  EXPECT_EQ(pos[0], 1.0f);
  EXPECT_EQ(pos[1], -2.5f);
  EXPECT_EQ(pos[2], 3.0f);
  EXPECT_STREQ(store.GetVar("alpha", "code", XQ_NDT_HEX_BYTES)->GetHexBytes(), "0a 1b 2c");
  EXPECT_STREQ(store.GetVar("alpha", "note", XQ_NDT_MUTABLE_STRING)->GetString(), "mutable");
  XQNamedDataValue* list = store.GetVar("alpha", "list", XQ_NDT_INTEGER);
  EXPECT_EQ(list->GetNumElements(), 2);
  EXPECT_EQ(list->GetIntegerArray()[0], -7);
  EXPECT_EQ(list->GetInteger(1), INT32_MAX);
  // Type 0 asks for the variable without a check of its type. A real type that differs is a fatal
  // error, as the index lookups show.
  EXPECT_STREQ(store.GetVar("alpha", "names", 0)->GetString(1), "b c");
  EXPECT_EQ(store.GetVar("alpha", "points", 0)->GetVector3(0)[2], 2.0f);
  // An array of no elements is still a variable, unlike a missing name, which gives a null pointer
  // without a fatal error.
  EXPECT_EQ(store.GetVar("alpha", "empty", 0)->GetNumElements(), 0);
  EXPECT_EQ(store.GetVar("sets/PARIS/map.txt", "x", 0)->GetBoolean(), 0);
  EXPECT_EQ(store.GetVar("alpha", "missing", 0), nullptr);
  EXPECT_EQ(store.GetVar("beta", "count", 0), nullptr);
}

// The two halves of a float are separate tokens, so blanks may stand around the point and the
// point may even be missing: "2 25" reads as 2.25. Integers too large for 32 bits are clamped to
// the nearest limit instead of being refused.
TEST(XQNamedDataStoreTest, NumbersReadWithSignsFractionsAndClamping) {
  XQNamedDataStore store;
  Read(store,
       "{n} I:a = -12 I:b = +7 I:c = 99999999999 I:d = -99999999999 I:e = -2147483648"
       " F:f = 2 . 25 F:g = 2 25 F:h = -0.5 F:i=-1.500000 {\\n}");
  EXPECT_EQ(store.GetVar("n", "a", 0)->GetInteger(), -12);
  EXPECT_EQ(store.GetVar("n", "b", 0)->GetInteger(), 7);
  EXPECT_EQ(store.GetVar("n", "c", 0)->GetInteger(), INT32_MAX);
  EXPECT_EQ(store.GetVar("n", "d", 0)->GetInteger(), INT32_MIN);
  // The lowest integer is read exactly; it must not be lost by reading the digits first as a
  // positive number, which would clamp at 2147483647.
  EXPECT_EQ(store.GetVar("n", "e", 0)->GetInteger(), INT32_MIN);
  EXPECT_EQ(store.GetVar("n", "f", 0)->GetFloat(), 2.25f);
  EXPECT_EQ(store.GetVar("n", "g", 0)->GetFloat(), 2.25f);
  EXPECT_EQ(store.GetVar("n", "h", 0)->GetFloat(), -0.5f);
  EXPECT_EQ(store.GetVar("n", "i", 0)->GetFloat(), -1.5f);
}

// A comment may even part the type letter from its colon. The "$$" kind runs to the end of the
// line, like "//".
TEST(XQNamedDataStoreTest, CommentsMayStandBetweenTokens) {
  XQNamedDataStore store;
  Read(store, "/* head */ {a} // line\r\n I $$ dollar\n : /**/ x = 3 {\\a}");
  EXPECT_EQ(store.GetVar("a", "x", 0)->GetInteger(), 3);
}

// A source text and the full message it must cause; the test cuts the message to the parser's
// limit.
struct ReaderCase {
  std::string text;
  std::string message;
};

TEST(XQNamedDataStoreTest, ReaderReportsEachErrorWithItsMessage) {
  // Name limits count the terminator, so a name as long as the stated maximum is refused: 63
  // characters pass for a single value and 255 for an array.
  const std::string name64(64, 'n');
  const std::string name256(256, 'n');
  const std::string long1024(1024, 's');
  // Two limits meet here. A token of 2,048 characters still fits the parser but is too long for a
  // data item, and one character more already fails in the parser.
  const std::string string2048(2048, 'q');
  // Gives 30 segments, the most allowed; the case that uses it adds one more.
  std::string path29 = "a";
  for (int i = 0; i < 29; ++i) path29 += "/b";
  // Array sizes are refused when their elements alone would pass the 67,108,864 bytes a store may
  // hold: 16,777,217 integers of 4 bytes, 5,592,406 vectors of 12, or 8,388,609 strings at 8 each
  // are the first sizes too large. An index has to follow the one before it, so [1] at the start
  // is an error. The text with the zero byte is given its length, 14, because the literal would
  // otherwise end there; the reader takes that byte as the end of the source.
  const ReaderCase cases[] = {
      {"a", "Line 1: '{' expected, found 'a'"},
      {"{a", "Line 1: Unexpected end of source"},
      {"{_a}", "Line 1: 1: Identifier '_' doesn't start with a letter in RecogniseSectionStart()"},
      {"{" + long1024 + "}",
       "Line 1: 1: Section name '" + long1024 + "' is 1024 characters - maximum is 1024"},
      {"{a} I:x=1 {\\b}", "Line 1: 1: Start/end section names don't match (start was 'a', end is 'b'"},
      {"{a} I:x=1 {a}", "Line 1: '\\' expected, found 'a'"},
      {"{a} I:x=1 {\\_}", "Line 1: 1: Identifier '_' doesn't start with a letter in RecogniseSectionEnd()"},
      {"{a} I:x=1 {\\" + long1024 + "}",
       "Line 1: 1: Section-end name '" + long1024 + "' is 1024 characters - maximum is 1024"},
      {"{a} I:x=1", "Line 1: Unexpected end of source"},
      {"{a} I:x=1\n\n/* open", "Line 3: Unexpected end of source inside comment"},
      {std::string("{a} I:x=1\0{\\a}", 14), "Line 1: Unexpected end of source"},
      {"{a}\r\nQ:x=1 {\\a}", "Line 2: 2: Bad type character 'Q' in RecogniseStatement()"},
      {"{a} I x=1", "Line 1: ':' expected, found 'x'"},
      {"{a} I:_x=1", "Line 1: 1: Identifier '_' doesn't start with a letter in RecogniseSingleStatement()"},
      {"{a} I:" + name64 + "=1", "Line 1: 1: Identifier '" + name64 + "' is 64 characters - maximum is 64"},
      {"{a} I:x 1", "Line 1: '=' expected, found '1'"},
      {"{a} I:x=y", "Line 1: 1: Bad string 'y' recognising integer in RecogniseIntegerValue()"},
      {"{a} I:x=0x1F", "Line 1: 1: Bad string '0x1F' recognising integer in RecogniseIntegerValue()"},
      {"{a} F:x=.5", "Line 1: 1: Bad string '.' recognising float in RecogniseFloatValue()"},
      {"{a} F:x=2 I:y=1", "Line 1: 1: Bad string 'I' recognising float 2nd half in RecogniseFloatValue()"},
      {"{a} B:x=true", "Line 1: 1: Got 'true' parsing Boolean in RecogniseBooleanValue()"},
      {"{a} V:x=[1.0,2.0 3.0]", "Line 1: ',' expected, found '3'"},
      {"{a} V:x=1.0", "Line 1: '[' expected, found '1'"},
      {"{a} S:x=abc", "Line 1: '\"' expected, found 'abc'"},
      {"{a} S:x=\"abc\r\n{\\a}", "Line 2: '\"' expected, found '{'"},
      {"{a} S:x=\"" + string2048 + "\"",
       "Assert failure: (strlen( currentToken ) < XQNDS_MAXSIZE_DATA_ITEM)"},
      {"{a} S:x=\"" + string2048 + "q\"", "Token length exceeds token parser buffer 2048"},
      {"{a} I[x]:y", "Line 1: 1: Invalid array size 'x' in RecogniseArrayStatement()"},
      {"{a} I[-1]:y", "Line 1: 1: Invalid array size '-' in RecogniseArrayStatement()"},
      {"{a} I[2147483648]:y", "Line 1: 1: Invalid array size '2147483648' in RecogniseArrayStatement()"},
      {"{a} I[99999999999999999999999]:y",
       "Line 1: 1: Invalid array size '99999999999999999999999' in RecogniseArrayStatement()"},
      {"{a} I[16777217]:y", "Line 1: 1: Invalid array size '16777217' in RecogniseArrayStatement()"},
      {"{a} V[5592406]:y", "Line 1: 1: Invalid array size '5592406' in RecogniseArrayStatement()"},
      {"{a} S[8388609]:y", "Line 1: 1: Invalid array size '8388609' in RecogniseArrayStatement()"},
      {"{a} I[1]:_y", "Line 1: 1: Identifier '_' doesn't start with a letter in RecogniseArrayStatement()"},
      {"{a} I[1]:" + name256, "Line 1: 1: Identifier '" + name256 + "' is 256 characters - maximum is 256"},
      {"{a} I[2]:y [0]=1 [x]=2", "Line 1: 1: Invalid integer 'x' in RecogniseArrayElement()"},
      {"{a} I[2]:y [1]=1",
       "Line 1: 1: Parsed wrong array index (expected 0, got 1) in RecogniseArrayElement()"},
      {"{a} I[2]:y [0]=1 [99999999999]=1",
       "Line 1: 1: Parsed wrong array index (expected 1, got 2147483647) in RecogniseArrayElement()"},
      {"{a} I[3]:y [0]=1 [1]=2 {\\a}",
       "Line 1: 1: Failed to parse whole array 'a.y' - expected 3 elements but got 2"},
      {"{a} I[1]:y [0]=1 [1]=2 {\\a}",
       "Assert failure: (index < (XQuint32)m_dataValues[ m_numValuesInStore ].GetNumElements())"},
      {"{a/b}", "Line 1: 1: Expected '/' or '\\' but got '} parsing file path 'a/b'"},
      {"{a/_b.txt}", "Line 1: 1: Identifier '_' which is part of file path 'a' doesn't start with a letter"},
      {"{a/b._x}",
       "Line 1: 1: Identifier '_' which is the extension for file path 'a/b' doesn't start with a letter"},
      {"{" + path29 + "/b.txt}",
       "Line 1: 1: File path '" + path29 + "/b' has too many segments - maximum is 30"},
      {"{a/" + long1024 + ".txt}",
       "Line 1: 1: File path 'a/" + long1024 + "' is too big to store - maximum is 1024"},
      {"{a/" + std::string(1018, 'b') + ".txt}",
       "Line 1: 1: File path 'a/" + std::string(1018, 'b') +
           ".txt' with extension is too big to store - maximum is 1024"},
      {"{a} I:x=1 {\\a} {b} I:x=1 {\\b} {A} I:y=1 {\\a}",
       "Block 'A' already exists (at position 0) - can only create new records at end of file"},
      {"{a} I:x=1 I:X=2 {\\a}", "Variable 'a.X' already exists in NewSingleValue()"},
      {"{a} I:x=1 {\\a} {a} S[0]:X {\\a}", "Variable 'a.X' already exists in NewArrayValue()"},
      {"{a} M[1]:y [0]=\"t\" {\\a}", "Line 1: 1: Bad array type character 'M' in RecogniseArrayStatement()"},
  };
  // Each case gets new stores, as a failed read may leave values behind.
  for (const ReaderCase& c : cases) {
    XQNamedDataStore store;
    // Messages that quote a name of 1,024 characters outgrow the error buffer, so the expected
    // text is cut at the same length.
    EXPECT_EQ(StoreFatalText([&] { Read(store, c.text); }),
              c.message.substr(0, XQTokenParser::kMaxErrorLength))
        << c.text.substr(0, 60);
    // Read for damaged data, the same error is returned, not reported.
    XQNamedDataStore checked;
    XQStreamMemory stream(c.text.data(), static_cast<std::uint32_t>(c.text.size()));
    XQNamedDataStore::ReadError error;
    // The checked read has to return false without calling the fatal reporter, even for the cases
    // whose message is an assertion or comes from adding a value.
    EXPECT_EQ(StoreFatalText([&] { EXPECT_FALSE(checked.TextReadChecked(stream, error)); }),
              "(no fatal error)");
    EXPECT_EQ(error.message, c.message.substr(0, XQTokenParser::kMaxErrorLength)) << c.text.substr(0, 60);
    // The line is set even when the message itself names none.
    EXPECT_GE(error.line, 1);
  }
  // And good data reads as it would.
  XQNamedDataStore good;
  const std::string text = "{a}\r\n\tI:\tx = 1\r\n{\\a}\r\n";
  XQStreamMemory stream(text.data(), static_cast<std::uint32_t>(text.size()));
  // A new error object, so the empty message below shows that success writes nothing into it.
  XQNamedDataStore::ReadError error;
  EXPECT_TRUE(good.TextReadChecked(stream, error));
  EXPECT_EQ(error.message, "");
  EXPECT_EQ(good.GetVar("a", "x", XQ_NDT_INTEGER)->GetInteger(), 1);
}

// The other side of the limits above: one character less, or one segment less, must pass. The path
// has 1 + 28 + 1 = 30 segments, and the extension does not count as one.
TEST(XQNamedDataStoreTest, AcceptsTheLongestNamesAndPaths) {
  std::string path = "a";
  for (int i = 0; i < 28; ++i) path += "/b";
  path += "/c.txt";
  const std::string name63(63, 'v');
  const std::string name255(255, 'w');
  XQNamedDataStore store;
  Read(store, "{" + path + "} I:" + name63 + "=1 I[0]:" + name255 + " {\\" + path + "}");
  EXPECT_EQ(store.GetVar(path.c_str(), name63.c_str(), 0)->GetInteger(), 1);
  // The longest array name writes back and reads again.
  XQNamedDataStore again;
  Read(again, Write(store));
  // Only the array's name is of interest; it has no elements, so its presence is all there is to
  // check.
  EXPECT_NE(again.GetVar(path.c_str(), name255.c_str(), 0), nullptr);
}

// A reporter may return instead of throwing, and the reader must then stop by itself. Going on
// would report more errors from the same text, such as the array that ends after one of three
// elements.
TEST(XQNamedDataStoreTest, ReaderStopsAtTheFirstErrorWhenTheReporterReturns) {
  int reports = 0;
  // The reporter is a plain function pointer, so the lambda cannot capture; it reaches the local
  // count through this static pointer.
  static int* counter;
  counter = &reports;
  QyFatalReporter previous = QySetFatalReporter([](const char*, int, const char*) { ++*counter; });
  XQNamedDataStore store;
  Read(store, "{a} I:x=1 I:y=oops I:z=2 I[3]:w [0]=1");
  // Restored before the expectations, so that later tests get their throwing reporter back and the
  // pointer can be cleared.
  QySetFatalReporter(previous);
  counter = nullptr;
  EXPECT_EQ(reports, 1);
  // Only x was stored: y failed, and z was never reached.
  EXPECT_EQ(store.GetNumValues(), 1u);
}

// A block that repeats the name of the one just before it continues that block, whatever the case,
// and keeps the first spelling. An empty block is not counted. With another block in between, the
// same name is a fatal error, because records are only added at the end.
TEST(XQNamedDataStoreTest, BlocksJoinOnlyWhenTheyFollowEachOther) {
  XQNamedDataStore store;
  Read(store, "{Alpha} I:x=1 {\\Alpha} {ALPHA} I:y=2 {\\ALPHA} {empty}{\\empty}");
  EXPECT_EQ(store.GetNumBlocks(), 1u);
  // Returns the number of variables and sets the place from which GetNextVar walks. One call too
  // many is fatal.
  EXPECT_EQ(store.BeginBlock("alpha"), 2);
  EXPECT_STREQ(store.GetNextVar()->GetName(), "x");
  EXPECT_STREQ(store.GetNextVar()->GetName(), "y");
  EXPECT_EQ(StoreFatalText([&] { store.GetNextVar(); }),
            "Attempt to get too many variables from block 'Alpha' - tried index 2, last stored is 1");
  // An unknown block gives -1, and GetNextVar then returns null instead of failing.
  EXPECT_EQ(store.BeginBlock("empty"), -1);
  EXPECT_EQ(store.GetNextVar(), nullptr);
}

TEST(XQNamedDataStoreTest, BlockLimitStopsBehindTheBlockAndOneCharacter) {
  const std::string text = "{a}\r\n\tI:\tx = 1\r\n{\\a}\r\n{b}\r\n\tI:\ty = 2\r\n{\\b}\r\n";
  XQStreamMemory stream(text.data(), static_cast<std::uint32_t>(text.size()));
  XQNamedDataStore header;
  // Has to be set before reading. The reader then stops after that many blocks and leaves the rest
  // in the stream for another store.
  header.SetBlockLimit(1);
  header.TextRead(stream);
  EXPECT_EQ(header.GetNumBlocks(), 1u);
  // The end mark has four characters and the fifth is already consumed, so a following reader must
  // be able to do without it. Here it is white space, and the second store begins at the line
  // feed.
  EXPECT_EQ(stream.GetPos(), text.find("{\\a}") + 5);  // the "}" and the carriage return behind it
  XQNamedDataStore rest;
  rest.TextRead(stream);
  EXPECT_EQ(rest.GetVar("b", "y", 0)->GetInteger(), 2);
}

// Variable indices run on across blocks: x is 0, y is 1 and z is 2. The block is found from the
// index, so lookups may go in any order.
TEST(XQNamedDataStoreTest, LookupsByIndexNameTheBlock) {
  XQNamedDataStore store;
  Read(store, "{a} I:x=1 I:y=2 {\\a} {b} I:z=3 {\\b}");
  const char* block = nullptr;
  EXPECT_EQ(store.GetVarByIndex(2, block)->GetInteger(), 3);
  EXPECT_STREQ(block, "b");
  EXPECT_EQ(store.GetVarByIndex(1, block)->GetInteger(), 2);
  EXPECT_STREQ(block, "a");
  EXPECT_EQ(StoreFatalText([&] { store.GetVarByIndex(3); }),
            "Index 3 out of range 0-2 in XQNamedDataStore::GetVarByIndex()");
  EXPECT_EQ(store.GetBlockIndexByName("B"), 1);
  EXPECT_STREQ(store.GetBlockName(1), "b");
  // A block index out of range gives null, while a variable index out of range is fatal.
  EXPECT_EQ(store.GetBlockName(2), nullptr);
  EXPECT_EQ(store.GetBlockName(-1), nullptr);
  EXPECT_EQ(StoreFatalText([&] { store.GetVarIndexByName("a", "y", XQ_NDT_FLOAT); }),
            "Type mismatch on variable 'a.y' in XQNamedDataStore::GetVarIndexByName() - requested 2, got 1");
  EXPECT_EQ(StoreFatalText([&] { store.GetVarIndexByName("a", "", 0); }),
            "Assert failure: (strlen( varName ) > 0)");
  // The pointer is checked before its length is taken, which is why null has a message of its own.
  EXPECT_EQ(StoreFatalText([&] { store.GetVarIndexByName("a", nullptr, 0); }), "Assert failure: (varName)");
}

// The pool grows by half each time: 10,752, then 16,128, then 24,192 bytes. Strings of many
// lengths alternate with vectors, so data of both kinds is moved and has to be found again
// afterwards.
TEST(XQNamedDataStoreTest, TablesAndPoolGrowAndKeepEveryValue) {
  XQNamedDataStore store;
  EXPECT_EQ(store.GetPoolCapacity(), 10752u);
  std::vector<std::uint32_t> capacities{store.GetPoolCapacity()};
  // Each block is filled completely before the next, since a block cannot be reopened once another
  // has followed it.
  for (int block = 0; block < 20; ++block) {
    const std::string blockName = "block" + std::to_string(block);
    for (int i = 0; i < 30; ++i) {
      const std::string name = "value" + std::to_string(i);
      const std::string text = std::string(static_cast<std::size_t>(i * 7), 'x') + std::to_string(block);
      store.NewSingleValue(blockName.c_str(), name.c_str(), XQ_NDT_STRING, text.c_str());
      const float xyz[3] = {static_cast<float>(block), static_cast<float>(i), 0.5f};
      store.NewSingleValue(blockName.c_str(), ("v" + name).c_str(), XQ_NDT_VECTOR3, xyz);
      if (store.GetPoolCapacity() != capacities.back()) capacities.push_back(store.GetPoolCapacity());
    }
    // The elements are packed and padded to four bytes; "one" and "two" with their terminators
    // fill four exactly.
    const char texts[] = "one\0two";
    store.NewArrayWithValues(blockName.c_str(), "texts", XQ_NDT_STRING, 2, texts, 0);
  }
  EXPECT_EQ(capacities[1], 16128u);
  EXPECT_EQ(capacities[2], 24192u);
  EXPECT_EQ(store.GetNumBlocks(), 20u);
  // Each block holds 30 strings, 30 vectors and one array.
  EXPECT_EQ(store.GetNumValues(), 20u * 61u);
  // Checked only after all the growth, so a value that was left in an old pool would show here.
  for (int block = 0; block < 20; ++block) {
    const std::string blockName = "block" + std::to_string(block);
    for (int i = 0; i < 30; ++i) {
      const std::string name = "value" + std::to_string(i);
      EXPECT_EQ(store.GetVar(blockName.c_str(), name.c_str(), XQ_NDT_STRING)->GetString(),
                std::string(static_cast<std::size_t>(i * 7), 'x') + std::to_string(block));
      EXPECT_EQ(store.GetVar(blockName.c_str(), ("v" + name).c_str(), 0)->GetVector3()[1],
                static_cast<float>(i));
    }
    EXPECT_STREQ(store.GetVar(blockName.c_str(), "texts", 0)->GetString(1), "two");
  }
  XQNamedDataStore copy;
  Read(copy, Write(store));
  EXPECT_EQ(Write(copy), Write(store));
}

// The texts alone take over 21,000 bytes, about twice the first pool, so the pool must move while
// the array is still open. Elements set before the move have to stay reachable after it.
TEST(XQNamedDataStoreTest, ArraysOfStringsSurviveThePoolMovingWhileTheyFill) {
  XQNamedDataStore store;
  store.NewArrayValue("a", "texts", XQ_NDT_STRING, 400);
  for (std::uint32_t i = 0; i < 400; ++i) {
    const std::string text = std::string(50, static_cast<char>('a' + i % 26)) + std::to_string(i);
    store.NewArrayElement(XQ_NDT_STRING, i, text.c_str());
  }
  store.EndArrayValue();
  EXPECT_GT(store.GetPoolCapacity(), 10752u);
  const XQNamedDataValue* texts = store.GetVar("a", "texts", 0);
  for (std::int32_t i = 0; i < 400; ++i) {
    EXPECT_EQ(texts->GetString(i), std::string(50, static_cast<char>('a' + i % 26)) + std::to_string(i));
  }
}

// A refused call must leave the store as it was, so all the failures run on one store and the
// count at the end is 1.
TEST(XQNamedDataStoreTest, AddingValuesChecksItsArguments) {
  XQNamedDataStore store;
  const std::int32_t one = 1;
  EXPECT_EQ(StoreFatalText([&] { store.NewSingleValue("", "x", XQ_NDT_INTEGER, &one); }),
            "Assert failure: (strlen( blockName ) > 0)");
  EXPECT_EQ(StoreFatalText([&] { store.NewSingleValue("a", "", XQ_NDT_INTEGER, &one); }),
            "Assert failure: (strlen( identifier ) > 0)");
  EXPECT_EQ(StoreFatalText([&] { store.NewSingleValue("a", "x", XQ_NDT_INTEGER, nullptr); }),
            "Assert failure: (dataBytes)");
  EXPECT_EQ(
      StoreFatalText([&] { store.NewSingleValue("a", "x", XQ_NDT_END, &one); }),
      "Assert failure: (( type >= XQ_NDT_BEGIN ) && ( type < XQ_NDT_END ) && type != XQ_NDT_NO_TYPE_SET)");
  EXPECT_EQ(StoreFatalText([&] { store.NewArrayValue("a", "x", XQ_NDT_MUTABLE_STRING, 1); }),
            "Assert failure: (( type > XQ_NDT_NO_TYPE_SET ) && ( type <= XQ_NDT_HEX_BYTES ))");
  EXPECT_EQ(StoreFatalText([&] { store.NewArrayElement(XQ_NDT_INTEGER, 0, &one); }),
            "Assert failure: (m_dataValues[ m_numValuesInStore ].GetNumElements() != XQNDS_NOT_AN_ARRAY)");
  // 2,147,483,648 vectors of 12 bytes need 25,769,803,776 bytes. In 32 bits that product would
  // wrap to 0 and pass the limit, so the size has to be worked out in 64 bits.
  EXPECT_EQ(StoreFatalText([&] { store.NewArrayValue("a", "huge", XQ_NDT_VECTOR3, 0x80000000u); }),
            "Named data needs 25769803776 bytes - maximum is 67108864");
  // Stays open through the next two failures: an element of another type is refused, and so is a
  // new array before this one is closed.
  store.NewArrayValue("a", "ints", XQ_NDT_INTEGER, 2);
  EXPECT_EQ(StoreFatalText([&] { store.NewArrayElement(XQ_NDT_STRING, 0, "text"); }),
            "Assert failure: (type == m_dataValues[ m_numValuesInStore ].GetType())");
  EXPECT_EQ(StoreFatalText([&] { store.NewArrayWithValues("a", "more", XQ_NDT_INTEGER, 1, &one, 0); }),
            "Assert failure: (m_lastArrayIndex == XQNDS_NOT_AN_ARRAY)");
  // Elements may be set in any order here, and some may be left out; only the text reader insists
  // on consecutive indices.
  store.NewArrayElement(XQ_NDT_INTEGER, 1, &one);
  store.EndArrayValue();
  EXPECT_EQ(store.GetVar("a", "ints", 0)->GetInteger(1), 1);
  EXPECT_EQ(store.GetNumValues(), 1u);
}

// The text form has no escapes, so a quote or line break inside a string would end it early when
// read. The writer refuses such a value and names it.
TEST(XQNamedDataStoreTest, WritingRefusesValuesTheTextFormCannotHold) {
  XQNamedDataStore store;
  store.NewSingleValue("a", "note", XQ_NDT_MUTABLE_STRING, "fine");
  EXPECT_EQ(Write(store), "{a}\r\n\tM:\tnote = \"fine\"\r\n{\\a}\r\n");
  for (const char* text : {"say \"hi\"", "two\nlines", "cr\rhere"}) {
    // The value is changed in place, so each round tests one forbidden character: a quote, a line
    // feed, a carriage return.
    store.GetVar("a", "note", 0)->SetMutableString(text);
    EXPECT_EQ(StoreFatalText([&] { Write(store); }),
              "String 'a.note' holds a double quote or a line break, which the text form cannot hold");
  }
  XQNamedDataStore floats;
  // Infinity would be written as "inf", which the reader cannot take as a number.
  const float infinite = HUGE_VALF;
  floats.NewSingleValue("b", "f", XQ_NDT_FLOAT, &infinite);
  EXPECT_EQ(StoreFatalText([&] { Write(floats); }), "Float 'b.f' is inf, which the text form cannot hold");
}

TEST(XQNamedDataStoreTest, EmptyStoreWritesNothingAndReadsBack) {
  // What an empty store writes reads back as an empty store, as do white
  // space and comments alone, checked or not.
  for (const std::string text : {"", "\r\n\r\n", " /* nothing */ \t\n"}) {
    XQNamedDataStore store;
    EXPECT_EQ(StoreFatalText([&] { Read(store, text); }), "(no fatal error)") << text;
    EXPECT_EQ(store.GetNumValues(), 0u);
    EXPECT_EQ(store.GetNumBlocks(), 0u);
    EXPECT_EQ(Write(store), "");
    XQNamedDataStore checked;
    XQStreamMemory stream(text.data(), static_cast<std::uint32_t>(text.size()));
    XQNamedDataStore::ReadError error;
    EXPECT_TRUE(checked.TextReadChecked(stream, error)) << error.message;
  }
  // A store whose blocks are all empty writes its blocks and reads back.
  XQNamedDataStore blocks;
  Read(blocks, "{a}{\\a}");
  // The text itself is not spelled out; what counts is that reading and writing it again changes
  // nothing.
  const std::string written = Write(blocks);
  XQNamedDataStore again;
  EXPECT_EQ(StoreFatalText([&] { Read(again, written); }), "(no fatal error)");
  EXPECT_EQ(Write(again), written);
}

TEST(XQNamedDataStoreTest, EmptyStoreWritesNothingAndResetEmpties) {
  XQNamedDataStore store;
  EXPECT_EQ(Write(store), "");
  Read(store, "{a} I:x=1 {\\a}");
  // Set to something other than 0 so that the check below shows Reset clearing the limit along
  // with the data.
  store.SetBlockLimit(3);
  store.Reset();
  EXPECT_EQ(store.GetNumValues(), 0u);
  EXPECT_EQ(store.GetNumBlocks(), 0u);
  EXPECT_EQ(store.GetBlockLimit(), 0u);
  // The name must be forgotten too, or a later lookup would find a block that no longer exists.
  EXPECT_EQ(store.GetBlockIndexByName("a"), -1);
}

}  // namespace
