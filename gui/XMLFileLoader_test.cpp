/*
 * Checks the loader against files held in memory, mostly by flattening the resulting tree into one
 * line with Shape and comparing strings. The files, and the log recorder where one is used, are
 * set up before the loader, because all reading and logging happens in its constructor. The cases
 * pin down what malformed input gives as well as what proper input gives.
 */
#include "gui/XMLFileLoader.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/GuiLogRecorder.h"
#include "tests/support/MemoryGuiFiles.h"

namespace {

// The tree as one line: name{children} or name="text".
std::string Shape(const Gui::XMLAttribute& element) {
  std::string text = element.GetName().c_str();
  // Nothing is lost by returning here: the loader gives an element either text or children, not
  // both.
  if (!element.GetTextRef().IsEmpty()) return text + "=\"" + element.GetTextRef().c_str() + "\"";
  if (element.GetChildren().GetCount() == 0) return text;
  text += "{";
  for (std::uint32_t i = 0; i < element.GetChildren().GetCount(); ++i) {
    if (i) text += ",";
    text += Shape(*element.GetChildren()[i]);
  }
  return text + "}";
}

std::string Read(const std::string& bytes) {
  MemoryGuiFiles files;
  files.Add("f.xml", bytes);
  const Gui::XMLFileLoader loader("f.xml");
  return Shape(loader.GetRoot());
}

// Several rows look wrong but follow from the reading rules. "X/" is an ordinary name, not a
// self-closing tag, so X/ stays open, takes Y as its child and is closed by "</P>". Text after a
// comment or between children is passed over in the search for the next '<'. Blanks are trimmed in
// front of a text but kept behind it, and a second top-level element is never read.
TEST(XMLFileLoaderTest, BuildsTheTreeTheDialectDescribes) {
  struct Case {
    const char* bytes;
    const char* shape;
  } cases[] = {
      {"no tags at all", ""},
      {"<?xml version=\"1.0\"?><!-- c --><Gui><A>1</A></Gui>", "Gui{A=\"1\"}"},
      {"<A>   12  </A>", "A=\"12  \""},
      {"<A><!-- c -->Foo</A>", "A"},
      {"<A>!x</A><B>1</B>", "A"},
      {"<A>?x</A>", "A"},
      {"<P><A>1</A> lost <B>2</B> lost too </P>", "P{A=\"1\",B=\"2\"}"},
      {"<P><X/><Y>1</Y></P>", "P{X/{Y=\"1\"}}"},
      {"<P><A>1</B><C>2</C></P>", "P{A=\"1\",C=\"2\"}"},
      {"<R><item name=\"a\">t</item></R>", "R{item name=\"a\"=\"t\"}"},
      {"<A>text to the end", "A"},
      {"<A><B>1</B", "A{B=\"1\"}"},
      {"<A", "A"},
      {"<!-- a > b --><A>1</A>", "A=\"1\""},
      {"<A>\x80\xff</A>", "A=\"\x80\xff\""},
      {"<A>1</A><B>2</B>", "A=\"1\""},
  };
  for (const Case& c : cases) EXPECT_EQ(Read(c.bytes), c.shape) << c.bytes;
}

TEST(XMLFileLoaderTest, FindsChildrenAndTheirTexts) {
  MemoryGuiFiles files;
  files.Add("f.xml", "<Gui><A>first</A><A>second</A><B>010</B></Gui>");
  const Gui::XMLFileLoader loader("f.xml");
  const Gui::XMLAttribute& root = loader.GetRoot();
  Gui::GString<char> text;
  // With two children named A, the first one is found.
  EXPECT_TRUE(root.GetChildText(text, "A"));
  EXPECT_STREQ(text.c_str(), "first");
  // Names are compared by case, and a failed lookup empties the text left by the call before.
  EXPECT_FALSE(root.GetChildText(text, "a"));
  EXPECT_TRUE(text.IsEmpty());
  std::int32_t value = 0;
  root.FindChild("B")->GetInt(value);
  // The leading zero makes "010" octal: 1 x 8 + 0 = 8.
  EXPECT_EQ(value, 8);
  EXPECT_EQ(root.FindChild("C"), nullptr);
}

TEST(XMLFileLoaderTest, AMissingFileIsLoggedAndGivesAnEmptyRoot) {
  GuiLogRecorder log;
  MemoryGuiFiles files;
  const Gui::XMLFileLoader loader("ui\\missing.xml");
  EXPECT_EQ(Shape(loader.GetRoot()), "");
  EXPECT_EQ(log.Lines(),
            std::vector<std::string>{"Gui::XMLFileLoader: Failed To find file on any search path, "
                                     "ui\\missing.xml"});
}

TEST(XMLFileLoaderTest, DeepNestingIsReadAndDroppedBelowTheDepthLimit) {
  GuiLogRecorder log;
  // Far more levels than are kept, so the dropped part must be passed over without a stack frame
  // for each level.
  constexpr int kDepth = 100000;
  std::string bytes;
  for (int i = 0; i < kDepth; ++i) bytes += "<N>";
  bytes += "<L>1</L>";
  for (int i = 0; i < kDepth; ++i) bytes += "</N>";
  bytes += "<After>2</After>";
  // The element after the deep tree is still read.
  std::string outer = "<Root>" + bytes + "</Root>";
  MemoryGuiFiles files;
  files.Add("deep.xml", outer);
  const Gui::XMLFileLoader loader("deep.xml");
  int depth = 0;
  const Gui::XMLAttribute* element = &loader.GetRoot();
  while (element->GetChildren().GetCount() > 0) {
    element = element->GetChildren()[0];
    ++depth;
  }
  // The root is depth 1 and the walk takes 255 steps down, which gives 256 levels.
  EXPECT_EQ(depth + 1, static_cast<int>(Gui::XMLFileLoader::kMaxDepth));
  ASSERT_EQ(loader.GetRoot().GetChildren().GetCount(), 2u);
  EXPECT_STREQ(loader.GetRoot().GetChildren()[1]->GetName().c_str(), "After");
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"Gui::XMLFileLoader: Elements nested deeper than 256 "
                                                  "dropped, deep.xml"});
  // Siblings on the kept levels stay: the skip ends where the dropped
  // element ends.
  std::string shallow = "<R>";
  for (int i = 0; i < 300; ++i) shallow += "<N>";
  for (int i = 0; i < 300; ++i) shallow += "</N>";
  shallow += "<S>1</S></R>";
  // The last 7 characters are the sibling S and the closing brace of R. Of the 300 nested N
  // elements 255 are kept and 45 dropped, and S must still land directly under R.
  EXPECT_EQ(Read(shallow).substr(Read(shallow).size() - 7), ",S=\"1\"}");
}

TEST(XMLFileLoaderTest, AMillionCommentsAreSkippedWithoutRecursion) {
  std::string bytes;
  // "<!>" is the shortest tag that ReadTag skips, and it does so by looping within one call, so
  // the stack does not grow with their number.
  for (int i = 0; i < 1000000; ++i) bytes += "<!>";
  bytes += "<A>1</A>";
  EXPECT_EQ(Read(bytes), "A=\"1\"");
}

}  // namespace
