/*
 * Runs the reader over documents held in memory and checks the tree and the element list it
 * builds. FileOf wraps a string as a file, and Tree and ListNames turn the result back into
 * strings, so one comparison covers a whole document. A table covers accepted forms; the other
 * tests cover refused documents, NUL bytes, the depth limit and a file read through a pack. Each
 * document gets a new reader, since Load adds to the element list without clearing it.
 */
#include "engine/core/QyXmlReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/QyPackFileManager.h"
#include "engine/core/QyPackedFile.h"
#include "engine/core/QyTextFile.h"
#include "tests/support/MemoryFile.h"
#include "tests/support/PackWriter.h"

namespace {

// Copies the string by its length, so NUL bytes inside a document reach the reader.
MemoryFile FileOf(const std::string& text) {
  return MemoryFile(std::vector<uint8_t>(text.begin(), text.end()));
}

// The tree below an element as "name[text](children...)".
std::string Tree(const QyAttribute& element) {
  std::string out = element.GetName().GetText();
  // Missing and empty text look the same in the output: neither prints brackets.
  if (element.GetText().GetLength() > 0) out += std::string("[") + element.GetText().GetText() + "]";
  if (!element.GetChildren().IsEmpty()) {
    out += "(";
    for (std::uint32_t i = 0; i < element.GetChildren().GetCount(); ++i) {
      if (i > 0) out += ",";
      // This recurses once per level, which suits the shallow trees compared here; the depth test
      // walks its chain with a loop instead.
      out += Tree(*element.GetChildren()[i]);
    }
    out += ")";
  }
  return out;
}

// The names of the element list, in its order.
std::string ListNames(const QyXmlReader& reader) {
  // Each name is followed by ';', so an element with an empty name still shows, as a lone ';'. The
  // root is not in the list.
  std::string out;
  for (const QyAttribute* element : reader.GetElements())
    out += std::string(element->GetName().GetText()) + ";";
  return out;
}

TEST(QyXmlReaderTest, ReadsDocumentsIntoTrees) {
  // In the case of a child after text, A takes "t" and then the tag B as its end. The next tag,
  // /B, closes R, so the read is over before C is reached and the tree is R(A[t]).
  struct Case {
    const char* what;
    std::string document;
    const char* tree;
    const char* list;
  } cases[] = {
      {"declaration and comment before the root",
       "<?xml version=\"1.0\"?>\n<!-- c -->\n<Root><A>1</A></Root>", "Root(A[1])", "A;"},
      {"text: leading blanks dropped, inner and trailing kept", "<R><Name>\r\n\t  12 3 \n</Name></R>",
       "R(Name[12 3 \n])", "Name;"},
      {"empty-element tags add nothing", "<R><A>1</A><Empty/><B x=\"1\" /><C>2</C></R>", "R(A[1],C[2])",
       "A;C;"},
      {"tags keep attributes and blanks", "<R><Q a=\"1\"  b>v</Q></R>", "R(Q a=\"1\"  b[v])",
       "Q a=\"1\"  b;"},
      {"list in document order, parents first", "<R><A><B>1</B><C><D>2</D></C></A><E>3</E></R>",
       "R(A(B[1],C(D[2])),E[3])", "A;B;C;D;E;"},
      {"<> starts a child with an empty name", "<R><>x</></R>", "R([x])", ";"},
      {"closing tags are not compared", "<R><A><B>1</B></X><C>2</C></R>", "R(A(B[1]),C[2])", "A;B;C;"},
      {"a child after text is lost and its end closes the parent", "<R><A>t<B>1</B>z</A><C>2</C></R>",
       "R(A[t])", "A;"},
      {"text beginning with '!' is dropped", "<R><A>!x<B>1</B></A></R>", "R(A(B[1]))", "A;B;"},
      {"a cut document keeps what was read", "<R><A>1</A><B><C>2</C><D>un", "R(A[1],B(C[2],D))", "A;B;C;D;"},
      {"a cut tag ends the read", "<R><A>1</A><B", "R(A[1])", "A;"},
      {"the root may have text", "  <R> hello </R>", "R[hello ]", ""},
      {"a root without its end", "<R>", "R", ""},
      {"a comment inside an element", "<R><!-- x --><A>1</A></R>", "R(A[1])", "A;"},
  };
  for (const Case& c : cases) {
    MemoryFile file = FileOf(c.document);
    QyXmlReader reader;
    // A failed load ends the whole test, while a wrong tree or list is reported and the remaining
    // cases still run.
    ASSERT_EQ(reader.Load(&file), 1) << c.what;
    EXPECT_EQ(Tree(reader.GetRoot()), c.tree) << c.what;
    EXPECT_EQ(ListNames(reader), c.list) << c.what;
  }
}

TEST(QyXmlReaderTest, RefusesDocumentsWithoutAClosedFirstTag) {
  // Each of these reaches the end of the file inside the first ReadTag: no '<' is found, the only
  // tags are skipped ones, or a '>' is missing. The length given for the NUL string keeps its
  // three bytes, which a plain literal would lose.
  const std::vector<std::string> documents = {
      "", "no tags at all", "<?xml only?>", "<!-- only -->  ", "<Root", std::string("\0\0\0", 3), "<!-- cut"};
  for (const std::string& document : documents) {
    MemoryFile file = FileOf(document);
    QyXmlReader reader;
    EXPECT_EQ(reader.Load(&file), 0) << document;
    EXPECT_TRUE(reader.GetElements().IsEmpty());
  }
  QyXmlReader reader;
  EXPECT_EQ(reader.Load(nullptr), 0);
}

TEST(QyXmlReaderTest, NulBytesAreOrdinaryBytes) {
  // A NUL inside a tag or a text ends the name or text it lands in; nothing
  // is read past the document.
  const std::string document("<R><A\0B>x\0y</A><\0>1</\0><C>\0\0</C></R>\0", 37);
  // The explicit length 37 above keeps the bytes after the first NUL. The reader stores whole tags
  // and texts but passes them on as C strings, so the tag A, NUL, B becomes the name "A", and the
  // tag holding just a NUL becomes an empty name.
  MemoryFile file = FileOf(document);
  QyXmlReader reader;
  ASSERT_EQ(reader.Load(&file), 1);
  EXPECT_EQ(ListNames(reader), "A;;C;");
  EXPECT_STREQ(reader.GetElements()[0]->GetText().GetText(), "x");
  // Both NULs in C are at or below 32 and so are dropped as leading characters. That leaves no
  // text, and C stays open until its own closing tag.
  EXPECT_EQ(reader.GetElements()[2]->GetText().GetLength(), 0u);
}

TEST(QyXmlReaderTest, DeepNestingStopsAtTheDepthLimitAsACutDocumentDoes) {
  std::string document;
  // Far more levels than the limit, so a reader that recursed per element would risk running out
  // of call stack here.
  const int levels = 100000;
  for (int i = 0; i < levels; ++i) document += "<a>";
  document += "deep";
  for (int i = 0; i < levels; ++i) document += "</a>";
  document += "<after>1</after>";
  MemoryFile file = FileOf(document);
  QyXmlReader reader;
  ASSERT_EQ(reader.Load(&file), 1);
  // With the root at depth 0, a new element's depth equals the number of open ones. With 256 open
  // a child is still made; with 257 open the read ends, which leaves 256 records below the root.
  EXPECT_EQ(reader.GetElements().GetCount(), static_cast<uint32_t>(QY_XML_MAX_DEPTH));
  // The deepest element built is at the limit and has no children.
  const QyAttribute* element = &reader.GetRoot();
  int depth = 0;
  while (!element->GetChildren().IsEmpty()) {
    element = element->GetChildren()[0];
    ++depth;
  }
  EXPECT_EQ(depth, QY_XML_MAX_DEPTH);

  // Exactly at the limit everything is read.
  std::string fits;
  // The loop includes the limit itself: 257 tags, the root plus 256 levels below it.
  for (int i = 0; i <= QY_XML_MAX_DEPTH; ++i) fits += "<a>";
  fits += "t";
  for (int i = 0; i <= QY_XML_MAX_DEPTH; ++i) fits += "</a>";
  MemoryFile fitsFile = FileOf(fits);
  QyXmlReader fitsReader;
  ASSERT_EQ(fitsReader.Load(&fitsFile), 1);
  EXPECT_EQ(fitsReader.GetElements().GetCount(), static_cast<uint32_t>(QY_XML_MAX_DEPTH));
  // In a single chain the list order is the nesting order, so the last record is the deepest
  // element, the one that holds the text.
  EXPECT_STREQ(fitsReader.GetElements()[QY_XML_MAX_DEPTH - 1]->GetText().GetText(), "t");
}

TEST(QyXmlReaderTest, ReadsATextFileFromAPackAcrossReadAheadBuffers) {
  // Texts and tags that straddle the packed file's read-ahead buffers, read
  // through the text file that turns CR LF into one line feed.
  std::string document = "<?xml version=\"1.0\"?>\r\n<Root>\r\n";
  std::string expected = "Root(";
  for (int i = 0; i < 2000; ++i) {
    const std::string name = "Element" + std::to_string(i);
    // The padding runs from 0 to 12 characters, so element lengths vary and buffer ends fall at
    // different places in tags and texts. For i = 14 the text is "xv14".
    const std::string text = std::string(static_cast<std::size_t>(i % 13), 'x') + "v" + std::to_string(i);
    document += "  <" + name + ">\r\n   " + text + "\r\n</" + name + ">\r\n";
    // The text file hands a line end back as its first byte.
    expected += (i ? "," : "") + name + "[" + text + "\r]";
  }
  document += "</Root>\r\n";
  expected += ")";
  // Stops the test if the generated document becomes too short to span several buffers.
  ASSERT_GT(document.size(), 3u * 4096u);

  QyPackFileManager packs;
  packs.AddPack(QyString("main"), new MemoryFile(PackWriter().Add("\\Data\\a.xml", document).Build()));
  QyPackedFile* packed = packs.OpenFile("\\Data\\a.xml");
  ASSERT_NE(packed, nullptr);
  QyTextFile text(packed, 0);
  QyXmlReader reader;
  ASSERT_EQ(reader.Load(&text), 1);
  const bool same = Tree(reader.GetRoot()) == expected;  // too long to print
  EXPECT_TRUE(same);
  EXPECT_EQ(reader.GetElements().GetCount(), 2000u);
}

}  // namespace
