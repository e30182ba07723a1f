/*
 * Keeps named, typed values grouped in named blocks, reads and writes them as text, and writes
 * them in a binary form. Values sit in one list and a block is a start position in it, so just the
 * last block can take new values. Names, vectors, arrays and non-mutable texts live in one byte
 * pool; growing it rebases the pointers the store holds, but not copies of them held by callers. A
 * new value is built in the slot after the last finished one and counts once FinishValue runs. The
 * text reader feeds the same adding methods and stops at the first error.
 */
#include "xq/util/XQNamedDataStore.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "xq/storage/XQSeekableStream.h"
#include "xq/storage/XQStream.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQFormat.h"
#include "xq/util/XQHashStr.h"
#include "xq/util/XQStringFunctions.h"
#include "xq/util/XQTokenParser.h"

namespace {

// Starting sizes for Reset. The block tables and the value limit double when full, and the pool
// grows by at least half, so these numbers affect how often memory is copied and not how much
// fits.
constexpr std::uint32_t kInitialBlocks = 8;
constexpr std::uint32_t kInitialValues = 128;
constexpr std::uint32_t kInitialPool = 10752;
constexpr std::uint32_t kMaxArrayNameLength = 256;
constexpr std::uint32_t kMaxPathSegments = 30;
// Indexed by type value. The writers take the character at a value's type and the reader turns a
// found position back into the type, so the order must follow the XQ_NDT constants: V stands at
// position 5 and is read as type 5.
constexpr char kTypeCharacters[XQ_NDT_END + 1] = "-IFSBVHM";

// The assertion of the writers, which always report.
void FatalAssert(const char* file, int line, const char* condition) {
  XQFatalError(file, line, "Assert failure: (%s)", condition);
}

// FNV-1a over the case-folded bytes: equal for names that
// `XQStringsEqualNoCase` finds equal.
std::uint32_t FoldedHash(const char* text) {
  std::uint32_t hash = 2166136261u;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    // The byte is folded before it is mixed in. Folding must stay the same as in the name
    // comparison, or two spellings of one name would land in different slots and a lookup would
    // miss. The product wraps at 32 bits by design.
    hash = (hash ^ XQCaseFoldTable[*p]) * 16777619u;
  }
  return hash;
}

bool IsLetterOrDigit(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool IsAllDigits(const char* text) {
  // An empty text counts as no number. Signs are refused here as well; the number parsers take
  // them as separate tokens first.
  if (!*text) return false;
  for (; *text; ++text) {
    if (*text < '0' || *text > '9') return false;
  }
  return true;
}

// The decimal value of a digits-only text, held at `limit` when it is larger.
std::uint64_t DecimalValue(const char* digits, std::uint64_t limit) {
  std::uint64_t value = 0;
  for (; *digits; ++digits) {
    value = value * 10 + static_cast<std::uint64_t>(*digits - '0');
    // Testing after each digit keeps the next multiplication in range: with the largest limit used
    // here, 2^40, the value stays far below 64 bits however long the text is.
    if (value > limit) return limit;
  }
  return value;
}

bool IsTextType(std::int32_t type) {
  return type == XQ_NDT_STRING || type == XQ_NDT_HEX_BYTES || type == XQ_NDT_MUTABLE_STRING;
}

// Pool bytes of an element array of `count` elements (computed without overflow).
std::uint64_t ElementArrayBytes(std::int32_t type, std::uint64_t count) {
  // The 64-bit count matters: a 32-bit count near its maximum times 12 would wrap and pass the
  // pool limit. Three vectors take 36 bytes, three integers 12.
  if (type == XQ_NDT_VECTOR3) return count * 12;
  if (IsTextType(type)) return count * sizeof(char*);
  return count * 4;
}

std::uint32_t ElementArrayAlignment(std::int32_t type) {
  // Text elements are pointers and need pointer alignment; the other element types are made of
  // 4-byte units.
  return IsTextType(type) ? alignof(char*) : 4;
}

// The text form holds strings between double quotes, on one line.
bool TextFormCanHold(const char* text) {
  // A null text passes because it is written as an empty string. The format has no escapes, so a
  // quote inside would end the string early when it is read back.
  return !text || !std::strpbrk(text, "\"\r\n");
}

void AppendInt(std::string& line, std::int32_t value) {
  // The longest value, -2147483648, takes 11 characters. to_chars writes no terminator, so the
  // length comes from the end pointer it returns.
  char digits[16];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  line.append(digits, result.ptr);
}

}  // namespace

// ---------------------------------------------------------------------------
// The reader of the text form. Any error stops the read, even when the fatal
// reporter returns (a debugger), so a bad source can never make it loop.

class XQNamedDataStore::TextReader {
 public:
  TextReader(XQNamedDataStore& store, XQStream& stream) : m_store(store), m_parser(store) {
    m_parser.SetStream(&stream);
    // With a stream of known size, room for the rest of the text is reserved up front, which
    // spares most pool moves during the read. Other streams use ordinary growth.
    if (auto* seekable = dynamic_cast<XQSeekableStream*>(&stream)) {
      const std::uint32_t size = seekable->GetSize();
      const std::uint32_t position = seekable->GetPos();
      // The comparison also keeps the unsigned subtraction from wrapping when the position is at
      // or past the end.
      if (size > position) m_store.ReserveForText(size - position);
    }
  }

  int Line() const { return m_parser.GetCurrentLine(); }

  void Read() {
    // An empty store writes no text at all: a text with no block (nothing,
    // or white space and comments alone) reads back as an empty store.
    const char* first = m_parser.GetToken(true);
    if (Failed() || !*first) return;
    // The token was taken just to see whether a block follows; it goes back so that ParseBlock
    // finds its opening brace.
    m_parser.ReturnToken();
    std::uint32_t blocksRead = 0;
    for (;;) {
      ParseBlock();
      ++blocksRead;
      if (Failed()) return;
      // A limit of 0 means no limit. The test comes before the next token is taken, so text after
      // the last wanted block cannot cause an error.
      if (m_store.m_blockLimit != 0 && blocksRead >= m_store.m_blockLimit) return;
      const char* token = m_parser.GetToken(true);
      if (Failed() || !*token) return;
      m_parser.ReturnToken();
    }
  }

 private:
  // A parser that remembers that it reported an error.
  class Parser : public XQTokenParser {
   public:
    explicit Parser(XQNamedDataStore& store) : m_store(store) {}
    // The failed flag is set before the report goes out, so the reader stops even if the base
    // reporter returns. In a checked read the message is kept with its line number and nothing
    // fatal is raised.
    int Error(const char* message) override {
      m_failed = true;
      if (!m_store.m_checkedError) return XQTokenParser::Error(message);
      char text[kMaxErrorLength + 1];
      XQFormat(text, sizeof text, "Line %d: %s", GetCurrentLine(), message);
      m_store.KeepCheckedError(text);
      return 0;
    }
    // In a checked read an overlong token is marked as a failure and its message kept, in the same
    // way as Error does. Otherwise the base class handles it.
    void TokenTooLong() override {
      if (!m_store.m_checkedError) {
        XQTokenParser::TokenTooLong();
        return;
      }
      m_failed = true;
      char text[kMaxErrorLength + 1];
      XQFormat(text, sizeof text, "Token length exceeds token parser buffer %d",
               static_cast<int>(kMaxTokenLength));
      m_store.KeepCheckedError(text);
    }
    XQNamedDataStore& m_store;
    bool m_failed = false;
  };

  // Holds one parsed number, Boolean or vector until the store copies it. Text values wait in
  // m_text instead; DataOf picks between the two.
  union Datum {
    std::int32_t integer;
    float real;
    float vector[3];
  };

  // Errors come from two sides: the parser's own, and those the store counts while it adds a
  // value. The adding methods return nothing, so comparing the store's count with the one at the
  // start is how their reported errors are noticed.
  bool Failed() const { return m_parser.m_failed || m_store.m_errorCount != m_initialErrors; }

  // Formats into a fixed buffer, cutting long messages, and goes through Parser::Error so that the
  // failed flag is set. The format attribute counts the hidden object argument, hence 2 and 3.
  void Fail(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    char message[XQ_STRLEN_XLARGE];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    m_parser.Error(message);
  }

  // On a mismatch the next token is peeked at for the message. The two checks of Failed keep an
  // error raised by the parser itself from being followed by a second, misleading one.
  bool Expect(const char* text) {
    if (m_parser.ExpectToken(text)) return true;
    if (Failed()) return false;
    const char* found = m_parser.PeekToken();
    if (Failed()) return false;
    Fail("'%s' expected, found '%s'", text, *found ? found : "<eof>");
    return false;
  }

  // Takes a token that must start with a letter or a digit.
  const char* Identifier(const char* messageFormat, const char* context) {
    const char* token = m_parser.GetToken(false);
    if (Failed()) return nullptr;
    if (!IsLetterOrDigit(token[0])) {
      // The format must match the arguments: line and token without a context, line, token and
      // context with one. The compiler cannot check these formats because they arrive as
      // variables.
      if (context) {
        Fail(messageFormat, Line(), token, context);
      } else {
        Fail(messageFormat, Line(), token);
      }
      return nullptr;
    }
    return token;
  }

  // Reads a start tag, the statements, and an end tag, as in {name} ... {\name}. The store creates
  // a block with its first value, so a block without statements leaves nothing in the store.
  void ParseBlock() {
    std::string startName;
    if (!RecogniseSection(false, startName)) return;
    while (!Failed() && !m_parser.PeekTokenIs("{")) RecogniseStatement(startName);
    // The loop also ends when a statement or the peek has failed; the end tag is not looked for
    // then.
    if (Failed()) return;
    std::string endName;
    if (!RecogniseSection(true, endName)) return;
    // The two names must match byte for byte, case and slash direction included, although the
    // store's own lookups ignore case.
    if (startName != endName) {
      Fail("%d: Start/end section names don't match (start was '%s', end is '%s'", Line(), startName.c_str(),
           endName.c_str());
    }
  }

  // Handles both tags; the end tag differs by the backslash after the brace. The name may go on as
  // a file path, which is appended to the first identifier before the closing brace is required.
  bool RecogniseSection(bool end, std::string& name) {
    if (!Expect("{")) return false;
    if (end && !Expect("\\")) return false;
    const char* token =
        Identifier(end ? "%d: Identifier '%s' doesn't start with a letter in RecogniseSectionEnd()"
                       : "%d: Identifier '%s' doesn't start with a letter in RecogniseSectionStart()",
                   nullptr);
    if (!token) return false;
    const auto length = static_cast<std::uint32_t>(std::strlen(token));
    // The maximum counts a terminator, so the longest accepted name is one character shorter than
    // XQ_STRLEN_XLARGE. The other length checks in this reader follow the same rule.
    if (length >= XQ_STRLEN_XLARGE) {
      Fail(end ? "%d: Section-end name '%s' is %d characters - maximum is %d"
               : "%d: Section name '%s' is %d characters - maximum is %d",
           Line(), token, static_cast<int>(length), static_cast<int>(XQ_STRLEN_XLARGE));
      return false;
    }
    name = token;
    if (m_parser.PeekTokenIs("/") || m_parser.PeekTokenIs("\\")) {
      if (!RecogniseFilePath(name)) return false;
    }
    if (Failed()) return false;
    return Expect("}");
  }

  // Extends the first name with separator and segment pairs until an extension closes the path.
  // For maps/one.txt it starts with "maps", adds "/one", then ".txt" and returns. The extension is
  // the one successful way out, so a path without it fails at the closing brace.
  bool RecogniseFilePath(std::string& path) {
    std::uint32_t separators = 0;
    for (;;) {
      const char* token = m_parser.GetToken(false);
      if (Failed()) return false;
      if (std::strcmp(token, ".") == 0) {
        const char* extension = Identifier(
            "%d: Identifier '%s' which is the extension for file path '%s' doesn't start with a letter",
            path.c_str());
        if (!extension) return false;
        path += '.';
        path += extension;
        if (path.size() >= XQ_STRLEN_XLARGE) {
          Fail("%d: File path '%s' with extension is too big to store - maximum is %d", Line(), path.c_str(),
               static_cast<int>(XQ_STRLEN_XLARGE));
          return false;
        }
        return true;
      }
      if (std::strcmp(token, "/") != 0 && std::strcmp(token, "\\") != 0) {
        Fail("%d: Expected '%s' or '%s' but got '%s parsing file path '%s'", Line(), "/", "\\", token,
             path.c_str());
        return false;
      }
      // The separator is saved before the next token is requested, since that request may replace
      // the text behind the token pointer. It also keeps the slash direction the source used.
      const char separator = token[0];
      const char* segment = Identifier(
          "%d: Identifier '%s' which is part of file path '%s' doesn't start with a letter", path.c_str());
      if (!segment) return false;
      path += separator;
      path += segment;
      if (path.size() >= XQ_STRLEN_XLARGE) {
        Fail("%d: File path '%s' is too big to store - maximum is %d", Line(), path.c_str(),
             static_cast<int>(XQ_STRLEN_XLARGE));
        return false;
      }
      // The 30th separator is refused, so 29 pass; together with the name before the first
      // separator that makes 30 segments.
      if (++separators >= kMaxPathSegments) {
        Fail("%d: File path '%s' has too many segments - maximum is %d", Line(), path.c_str(),
             static_cast<int>(kMaxPathSegments));
        return false;
      }
    }
  }

  void RecogniseStatement(const std::string& blockName) {
    const char* token = m_parser.GetToken(false);
    if (Failed()) return;
    // The search begins after the dash, so a dash is no type. Just the first character of the
    // token decides the type.
    const char* found = std::strchr(kTypeCharacters + 1, token[0]);
    // The test for an empty token is needed because strchr finds the terminator when asked for a
    // zero character, which would give a position past the last type.
    if (!token[0] || !found) {
      Fail("%d: Bad type character '%s' in RecogniseStatement()", Line(), token);
      return;
    }
    const auto type = static_cast<std::int32_t>(found - kTypeCharacters);
    if (m_parser.PeekTokenIs("[")) {
      RecogniseArrayStatement(blockName, type);
    } else if (!Failed()) {
      RecogniseSingleStatement(blockName, type);
    }
  }

  // Takes an identifier shorter than `maximum` into m_name. The format receives the line and the
  // token.
  bool TakeName(const char* messageFormat, std::uint32_t maximum) {
    const char* token = Identifier(messageFormat, nullptr);
    if (!token) return false;
    const auto length = static_cast<std::uint32_t>(std::strlen(token));
    if (length >= maximum) {
      Fail("%d: Identifier '%s' is %d characters - maximum is %d", Line(), token, static_cast<int>(length),
           static_cast<int>(maximum));
      return false;
    }
    m_name.assign(token, length);
    return true;
  }

  // Parses a statement such as I: count = 5. The value is read in full before the store is
  // touched, so a bad value leaves no half-built entry behind.
  void RecogniseSingleStatement(const std::string& blockName, std::int32_t type) {
    if (!Expect(":")) return;
    if (!TakeName("%d: Identifier '%s' doesn't start with a letter in RecogniseSingleStatement()",
                  XQ_STRLEN_MEDIUM)) {
      return;
    }
    if (!Expect("=")) return;
    Datum datum{};
    if (!RecogniseValue(type, datum)) return;
    m_store.NewSingleValue(blockName.c_str(), m_name.c_str(), type, DataOf(type, datum));
  }

  // Parses a header such as I[2]: list and then its elements [0] = 5 and [1] = 7. The array is
  // opened in the store first, filled element by element, and closed at the end; if the read stops
  // earlier, the open array is not counted among the store's values.
  void RecogniseArrayStatement(const std::string& blockName, std::int32_t type) {
    // The store keeps no arrays of mutable strings.
    if (type == XQ_NDT_MUTABLE_STRING) {
      Fail("%d: Bad array type character '%c' in RecogniseArrayStatement()", Line(), kTypeCharacters[type]);
      return;
    }
    if (!Expect("[")) return;
    const char* countText = m_parser.GetToken(false);
    if (Failed()) return;
    // The count must be an element count that the pool could hold.
    const std::uint64_t count = IsAllDigits(countText) ? DecimalValue(countText, UINT64_C(1) << 40) : 0;
    if (!IsAllDigits(countText) || count > static_cast<std::uint64_t>(INT32_MAX) ||
        ElementArrayBytes(type, count) > kMaxPoolBytes) {
      Fail("%d: Invalid array size '%s' in RecogniseArrayStatement()", Line(), countText);
      return;
    }
    if (!Expect("]") || !Expect(":")) return;
    if (!TakeName("%d: Identifier '%s' doesn't start with a letter in RecogniseArrayStatement()",
                  kMaxArrayNameLength)) {
      return;
    }
    const std::string arrayName = m_name;
    m_store.NewArrayValue(blockName.c_str(), arrayName.c_str(), type, static_cast<std::uint32_t>(count));
    if (Failed()) return;

    std::uint32_t elementsRead = 0;
    // The elements end at the first token that is no bracket, which is the next statement or the
    // end tag. An array of size 0 goes straight past this loop.
    while (m_parser.PeekTokenIs("[")) {
      if (Failed() || !Expect("[")) return;
      const char* indexText = m_parser.GetToken(false);
      if (Failed()) return;
      if (!IsAllDigits(indexText)) {
        Fail("%d: Invalid integer '%s' in RecogniseArrayElement()", Line(), indexText);
        return;
      }
      // A number too large for an index is held at INT32_MAX instead of wrapping round to a small
      // one that might match.
      const auto index = static_cast<std::int32_t>(DecimalValue(indexText, INT32_MAX));
      if (index < 0) {
        Fail("%d: Parsed negative array index (expected %d, got %d) in RecogniseArrayElement()", Line(),
             static_cast<int>(elementsRead), index);
        return;
      }
      // Indexes must run 0, 1, 2 and so on, which rules out gaps and duplicates. An index equal to
      // the declared count passes here and is refused by the range assertion in NewArrayElement.
      if (static_cast<std::uint32_t>(index) != elementsRead) {
        Fail("%d: Parsed wrong array index (expected %d, got %d) in RecogniseArrayElement()", Line(),
             static_cast<int>(elementsRead), index);
        return;
      }
      if (!Expect("]") || !Expect("=")) return;
      Datum datum{};
      if (!RecogniseValue(type, datum)) return;
      m_store.NewArrayElement(type, static_cast<std::uint32_t>(index), DataOf(type, datum));
      if (Failed()) return;
      ++elementsRead;
    }
    if (Failed()) return;
    // With a header of 3 and elements 0 and 1 the read fails here, before the array is closed, so
    // a short array is not added.
    if (elementsRead < count) {
      Fail("%d: Failed to parse whole array '%s.%s' - expected %d elements but got %d", Line(),
           blockName.c_str(), arrayName.c_str(), static_cast<int>(count), static_cast<int>(elementsRead));
      return;
    }
    m_store.EndArrayValue();
  }

  // The returned pointer leads into m_text or into the caller's datum, so it must be used before
  // the next value is parsed.
  const void* DataOf(std::int32_t type, const Datum& datum) const {
    return IsTextType(type) ? static_cast<const void*>(m_text.c_str()) : static_cast<const void*>(&datum);
  }

  bool RecogniseValue(std::int32_t type, Datum& datum) {
    switch (type) {
      case XQ_NDT_INTEGER:
        return RecogniseInteger(datum.integer);
      case XQ_NDT_FLOAT:
        return RecogniseFloat(datum.real);
      case XQ_NDT_BOOLEAN: {
        const char* token = m_parser.GetToken(false);
        if (Failed()) return false;
        // The spelling is exact and in capitals, the same words AppendValueText writes.
        if (std::strcmp(token, "TRUE") == 0) {
          datum.integer = 1;
        } else if (std::strcmp(token, "FALSE") == 0) {
          datum.integer = 0;
        } else {
          Fail("%d: Got '%s' parsing Boolean in RecogniseBooleanValue()", Line(), token);
          return false;
        }
        return true;
      }
      case XQ_NDT_VECTOR3:
        // The short-circuit keeps the tokens in order and stops at the first one that does not
        // fit; that step has already reported the error.
        return Expect("[") && RecogniseFloat(datum.vector[0]) && Expect(",") &&
               RecogniseFloat(datum.vector[1]) && Expect(",") && RecogniseFloat(datum.vector[2]) &&
               Expect("]");
      case XQ_NDT_STRING:
      case XQ_NDT_HEX_BYTES:
      case XQ_NDT_MUTABLE_STRING: {
        if (!Expect("\"")) return false;
        // The content is read as raw characters up to the closing quote and not as tokens. The
        // first quote ends it.
        const char* currentToken = m_parser.ReadUntil('"');
        if (std::strlen(currentToken) >= XQNDS_MAXSIZE_DATA_ITEM) {
          m_store.AssertFailed(__FILE__, __LINE__, "strlen( currentToken ) < XQNDS_MAXSIZE_DATA_ITEM");
          return false;
        }
        // The text is copied before the closing quote is requested, because that call uses the
        // parser again.
        m_text = currentToken;
        return Expect("\"");
      }
      default:
        Fail("%d: Bad type %d in RecogniseValue()", Line(), type);
        return false;
    }
  }

  // An optional sign token; true for minus.
  bool TakeSign() {
    if (m_parser.ExpectToken("-")) return true;
    if (!Failed()) m_parser.ExpectToken("+");
    return false;
  }

  bool RecogniseInteger(std::int32_t& value) {
    const bool negative = TakeSign();
    if (Failed()) return false;
    const char* digits = m_parser.GetToken(false);
    if (Failed()) return false;
    if (!IsAllDigits(digits)) {
      Fail("%d: Bad string '%s' recognising integer in RecogniseIntegerValue()", Line(), digits);
      return false;
    }
    // Held within the signed 32-bit range.
    const std::uint64_t magnitude = DecimalValue(digits, UINT64_C(0x80000000));
    value = negative ? static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude))
                     : static_cast<std::int32_t>(std::min<std::uint64_t>(magnitude, INT32_MAX));
    return true;
  }

  // Joins the sign, the whole part, the point and the fraction into one text and converts that.
  // Keeping the fraction as text preserves its leading zeros: 1.05 arrives with the fraction "05",
  // which as a number would be 5.
  bool RecogniseFloat(float& value) {
    const bool negative = TakeSign();
    if (Failed()) return false;
    const char* whole = m_parser.GetToken(false);
    if (Failed()) return false;
    if (!IsAllDigits(whole)) {
      Fail("%d: Bad string '%s' recognising float in RecogniseFloatValue()", Line(), whole);
      return false;
    }
    m_number.clear();
    if (negative) m_number += '-';
    m_number += whole;
    m_number += '.';
    m_parser.ExpectToken(".");
    if (Failed()) return false;
    const char* fraction = m_parser.GetToken(false);
    if (Failed()) return false;
    if (!IsAllDigits(fraction)) {
      Fail("%d: Bad string '%s' recognising float 2nd half in RecogniseFloatValue()", Line(), fraction);
      return false;
    }
    m_number += fraction;
    // Out of range, the conversion gives what strtof gives (infinity or a
    // rounded tiny value).
    const char* first = m_number.data();
    const char* last = first + m_number.size();
    // from_chars ignores the locale but leaves the value unchanged when the result is out of
    // range. strtof can then read the same buffer, because the string's data ends with a null
    // character.
    if (std::from_chars(first, last, value).ec != std::errc{}) value = std::strtof(first, nullptr);
    return true;
  }

  XQNamedDataStore& m_store;
  Parser m_parser;
  // The store's error count is not reset between reads, so the starting count is remembered. The
  // initialiser uses m_store, which therefore has to stay declared before it.
  const std::uint32_t m_initialErrors = m_store.m_errorCount;
  std::string m_name;
  // The text of the last string value parsed. DataOf hands out a pointer into it.
  std::string m_text;
  std::string m_number;
};

// ---------------------------------------------------------------------------

void XQNamedDataStore::NameIndex::Clear() {
  // A zero slot means empty. The size must be a power of two, because the probes wrap with a bit
  // mask; Insert keeps that by doubling.
  m_slots.assign(16, 0);
  m_count = 0;
}

// Adds an entry by linear probing and does not look for duplicates, which is left to the callers.
// At most half the slots are filled: with 16 slots the ninth entry first doubles the table to 32.
// The free slots are what ends a probe.
void XQNamedDataStore::NameIndex::Insert(std::uint32_t hash, std::uint32_t index) {
  if (2 * (static_cast<std::size_t>(m_count) + 1) > m_slots.size()) {
    std::vector<std::uint64_t> old(m_slots.size() * 2, 0);
    old.swap(m_slots);
    m_count = 0;
    for (const std::uint64_t slot : old) {
      // The slot carries the hash in its upper half, so entries move to the larger table without
      // looking at the names. The table is twice as big by now, so these nested calls do not grow
      // it again.
      if (slot) Insert(static_cast<std::uint32_t>(slot >> 32), static_cast<std::uint32_t>(slot) - 1);
    }
  }
  const std::size_t mask = m_slots.size() - 1;
  std::size_t i = hash & mask;
  while (m_slots[i] != 0) i = (i + 1) & mask;
  // The index is stored plus one, so that hash 0 with index 0 still differs from an empty slot.
  // Hash 0x1234 with index 0 gives 0x0000123400000001.
  m_slots[i] = (static_cast<std::uint64_t>(hash) << 32) | (static_cast<std::uint64_t>(index) + 1);
  ++m_count;
}

// Walks the probe sequence until it reaches an empty slot and returns -1 if nothing matched. The
// full hashes are compared first, so `matches` runs a name comparison just for likely hits. Clear
// must have run before, since the mask is taken from the table size.
template <class Matches>
std::int32_t XQNamedDataStore::NameIndex::Find(std::uint32_t hash, Matches matches) const {
  const std::size_t mask = m_slots.size() - 1;
  for (std::size_t i = hash & mask; m_slots[i] != 0; i = (i + 1) & mask) {
    const std::uint64_t slot = m_slots[i];
    const auto index = static_cast<std::uint32_t>(slot) - 1;
    if (static_cast<std::uint32_t>(slot >> 32) == hash && matches(index))
      return static_cast<std::int32_t>(index);
  }
  return -1;
}

XQNamedDataStore::XQNamedDataStore() {
  Reset();
}

XQNamedDataStore::~XQNamedDataStore() = default;

// Drops the contents and returns to the starting sizes. Pointers to values, names and pool texts
// obtained earlier end here. The block limit goes back to none; the error count is left as it is.
void XQNamedDataStore::Reset() {
  m_maxBlocks = kInitialBlocks;
  m_maxValues = kInitialValues;
  m_poolCapacity = kInitialPool;
  m_poolUsed = 0;
  m_numBlocksInStore = 0;
  m_numValuesInStore = 0;
  // Holds the position of the array being filled, or this marker when none is open.
  // NewArrayWithValues relies on it.
  m_lastArrayIndex = XQNDS_NOT_AN_ARRAY;
  // 0 means nothing is being built, 1 a single value, 2 an open array. NewArrayElement and
  // EndArrayValue work in state 2 alone.
  m_valueState = 0;
  m_blockLimit = 0;
  m_iterValuesInBlock = 0;
  m_iterIndexInBlock = 0;
  m_iterNextValue = 0;
  m_currentBlockName = nullptr;
  m_dataValues.clear();
  m_dataValues.shrink_to_fit();
  m_dataValues.reserve(m_maxValues);
  m_blockNames = std::make_unique<const char*[]>(m_maxBlocks);
  m_blockStarts = std::make_unique<std::uint32_t[]>(m_maxBlocks);
  // The pool may start uninitialised because AllocData fills or zeroes each block it hands out.
  m_pool = std::make_unique_for_overwrite<char[]>(m_poolCapacity);
  m_blockIndex.Clear();
  m_lastBlockValueIndex.Clear();
}

void XQNamedDataStore::Error(const char* message) {
  // The message goes in as an argument and not as the format, so a percent sign in a name or text
  // is printed as it is.
  XQFatalError(__FILE__, __LINE__, "%s", message);
}

// Counts the error first, which is what lets the text reader notice it, then keeps or raises it.
// The call can return, so callers still have to leave with a failure value.
void XQNamedDataStore::ReportError(const char* format, ...) {
  char message[XQ_STRLEN_XLARGE];
  va_list args;
  va_start(args, format);
  std::vsnprintf(message, sizeof message, format, args);
  va_end(args);
  ++m_errorCount;
  if (m_checkedError) {
    KeepCheckedError(message);
    return;
  }
  Error(message);
}

// The file and line are those of the failed check, passed in by the caller. In a checked read the
// failure is counted and kept like an ordinary error.
void XQNamedDataStore::AssertFailed(const char* file, int line, const char* condition) {
  if (m_checkedError) {
    ++m_errorCount;
    char message[XQ_STRLEN_XLARGE];
    XQFormat(message, sizeof message, "Assert failure: (%s)", condition);
    KeepCheckedError(message);
    return;
  }
  XQFatalError(file, line, "Assert failure: (%s)", condition);
}

void XQNamedDataStore::KeepCheckedError(const char* message) {
  // The first error ends the read; any later one is a consequence of it.
  if (m_checkedError && m_checkedError->message.empty()) m_checkedError->message = message;
}

// Takes the next aligned bytes of the pool and copies `data` into them, or zeroes them when `data`
// is null. It returns null, with the error reported, when the pool limit would be passed. `data`
// must lie outside the pool, because growing frees the old pool before the copy is made.
char* XQNamedDataStore::AllocData(const void* data, std::uint32_t size, std::uint32_t alignment) {
  // Rounds the offset up: with 5 bytes used and an alignment of 4, (5 + 3) / 4 * 4 gives 8. The
  // 64-bit arithmetic keeps the sum exact for the limit test.
  const std::uint64_t start =
      (static_cast<std::uint64_t>(m_poolUsed) + alignment - 1) / alignment * alignment;
  const std::uint64_t needed = start + size;
  if (needed > kMaxPoolBytes) {
    ReportError("Named data needs %llu bytes - maximum is %u", static_cast<unsigned long long>(needed),
                kMaxPoolBytes);
    return nullptr;
  }
  if (needed > m_poolCapacity) {
    // Growth by half keeps the number of copies low. From 10752 bytes the next size is 16128; if
    // 20000 are needed, that is too small and 30000 is taken, with kMaxPoolBytes as the ceiling.
    std::uint64_t capacity = m_poolCapacity + m_poolCapacity / 2;
    if (capacity < needed) capacity = needed + needed / 2;
    GrowPool(std::min<std::uint64_t>(capacity, kMaxPoolBytes));
  }
  char* block = m_pool.get() + start;
  if (data) {
    std::memcpy(block, data, size);
  } else {
    std::memset(block, 0, size);
  }
  // Set last, so a refused request leaves the used size as it was.
  m_poolUsed = static_cast<std::uint32_t>(needed);
  return block;
}

// Copies the used bytes into a larger pool and shifts the store's pointers by the same offset.
// `capacity` must be at least m_poolUsed. Pool pointers that callers kept from earlier calls
// become invalid; the value objects themselves stay where they are.
void XQNamedDataStore::GrowPool(std::uint64_t capacity) {
  auto pool = std::make_unique_for_overwrite<char[]>(capacity);
  std::memcpy(pool.get(), m_pool.get(), m_poolUsed);
  // The addresses are compared as integers, since ordering pointers into unrelated objects has no
  // defined result.
  const auto oldBase = reinterpret_cast<std::uintptr_t>(m_pool.get());
  const std::uint32_t oldSize = m_poolCapacity;
  char* newBase = pool.get();
  auto move = [&](const char*& pointer) {
    const auto address = reinterpret_cast<std::uintptr_t>(pointer);
    // A pointer 100 bytes into the old pool ends up 100 bytes into the new one. Null pointers and
    // those outside the pool stay unchanged.
    if (pointer && address >= oldBase && address - oldBase < oldSize) pointer = newBase + (address - oldBase);
  };
  for (std::uint32_t i = 0; i < m_numBlocksInStore; ++i) move(m_blockNames[i]);
  move(m_currentBlockName);
  // Every finished value, and the one being built (its pointers are null
  // until set, and only pointers into the old pool move).
  for (std::size_t i = 0; i < m_dataValues.size(); ++i)
    m_dataValues[i].Relocate(oldBase, oldSize, newBase, true);
  // The old pool is released here, after the pointers into it have been rebased.
  m_pool = std::move(pool);
  m_poolCapacity = static_cast<std::uint32_t>(capacity);
}

// Makes room for a text of `bytes` bytes: as many pool bytes, and one value for each 24 bytes plus
// one. So 2400 bytes reserve 101 more values. It is an estimate; if it falls short, the usual
// growth takes over.
void XQNamedDataStore::ReserveForText(std::uint32_t bytes) {
  const std::uint64_t pool =
      std::min<std::uint64_t>(static_cast<std::uint64_t>(m_poolUsed) + bytes, kMaxPoolBytes);
  if (pool > m_poolCapacity) GrowPool(pool);
  const std::uint64_t values = static_cast<std::uint64_t>(m_numValuesInStore) + bytes / 24 + 1;
  if (values > m_maxValues) {
    m_maxValues = static_cast<std::uint32_t>(values);
    m_dataValues.reserve(m_maxValues);
  }
}

char* XQNamedDataStore::CopyText(const char* text) {
  // The terminator is copied too. The result is null when the pool is at its limit, which
  // AllocData has already reported.
  return AllocData(text, static_cast<std::uint32_t>(std::strlen(text) + 1));
}

// A larger reservation moves the value objects, so XQNamedDataValue pointers and references taken
// before this call become invalid.
void XQNamedDataStore::GrowValues() {
  m_maxValues *= 2;
  m_dataValues.reserve(m_maxValues);
}

std::uint32_t XQNamedDataStore::BlockEnd(std::uint32_t block) const {
  // The last block has no successor and ends at the finished values, which leaves out one still
  // being built. With starts 0 and 5 and 9 values, block 0 ends at 5 and block 1 at 9.
  return block + 1 < m_numBlocksInStore ? m_blockStarts[block + 1] : m_numValuesInStore;
}

std::int32_t XQNamedDataStore::FindBlock(const char* blockName) const {
  if (!blockName) return -1;
  // Values are added to the last block, so it is asked for most.
  if (m_numBlocksInStore > 0 && XQStringsEqualNoCase(m_blockNames[m_numBlocksInStore - 1], blockName)) {
    return static_cast<std::int32_t>(m_numBlocksInStore - 1);
  }
  // The hash narrows the search and the comparison decides, so two names with equal hashes are
  // still told apart.
  return m_blockIndex.Find(FoldedHash(blockName), [&](std::uint32_t block) {
    return XQStringsEqualNoCase(m_blockNames[block], blockName);
  });
}

std::int32_t XQNamedDataStore::GetBlockIndexByName(const char* blockName) const {
  return FindBlock(blockName);
}

const char* XQNamedDataStore::GetBlockName(std::int32_t index) const {
  if (index < 0 || static_cast<std::uint32_t>(index) >= m_numBlocksInStore) return nullptr;
  return m_blockNames[index];
}

// Starts a walk through a block and returns its number of values, or -1 if there is no such block.
// The position lives in the store, so a second call abandons the first walk. The count is fixed
// here; values added later are not part of the walk.
std::int32_t XQNamedDataStore::BeginBlock(const char* blockName) {
  const std::int32_t block = FindBlock(blockName);
  if (block < 0) {
    // Without a current block GetNextVar returns null and reports nothing.
    m_currentBlockName = nullptr;
    return -1;
  }
  m_currentBlockName = m_blockNames[block];
  m_iterNextValue = m_blockStarts[block];
  m_iterIndexInBlock = 0;
  m_iterValuesInBlock = BlockEnd(static_cast<std::uint32_t>(block)) - m_iterNextValue;
  return static_cast<std::int32_t>(m_iterValuesInBlock);
}

XQNamedDataValue* XQNamedDataStore::GetNextVar() {
  if (!m_currentBlockName) return nullptr;
  // Going past the end is an error and not the normal way to stop, so callers should loop by the
  // count from BeginBlock. A block of 3 values fails on the fourth call.
  if (m_iterIndexInBlock >= m_iterValuesInBlock) {
    ReportError("Attempt to get too many variables from block '%s' - tried index %d, last stored is %d",
                m_currentBlockName, static_cast<int>(m_iterIndexInBlock),
                static_cast<int>(m_iterValuesInBlock) - 1);
    return nullptr;
  }
  ++m_iterIndexInBlock;
  return &m_dataValues[m_iterNextValue++];
}

// Returns the position in the whole value list, or -1. A null or empty variable name is a failed
// assertion, whereas an unknown block or variable is reported by the -1 alone.
std::int32_t XQNamedDataStore::GetVarIndexByName(const char* blockName, const char* varName,
                                                 std::int32_t type) {
  if (!varName) {
    AssertFailed(__FILE__, __LINE__, "varName");
    return -1;
  }
  if (!*varName) {
    AssertFailed(__FILE__, __LINE__, "strlen( varName ) > 0");
    return -1;
  }
  const std::int32_t block = FindBlock(blockName);
  if (block < 0) return -1;
  const std::uint32_t end = BlockEnd(static_cast<std::uint32_t>(block));
  for (std::uint32_t i = m_blockStarts[block]; i < end; ++i) {
    const XQNamedDataValue& value = m_dataValues[i];
    if (!XQStringsEqualNoCase(value.m_name, varName)) continue;
    // XQ_NDT_NO_TYPE_SET as the requested type accepts whatever is stored. A mismatch is reported,
    // but if the report returns, the index is still given back.
    if (type != XQ_NDT_NO_TYPE_SET && type != value.m_type) {
      ReportError(
          "Type mismatch on variable '%s.%s' in XQNamedDataStore::GetVarIndexByName() - requested %d, got %d",
          blockName, varName, type, value.m_type);
    }
    return static_cast<std::int32_t>(i);
  }
  return -1;
}

// Also finds the block that owns the value. `blockName` is left untouched when the index is out of
// range.
XQNamedDataValue* XQNamedDataStore::GetVarByIndex(std::uint32_t index, const char*& blockName) {
  XQNamedDataValue* value = GetVarByIndex(index);
  if (!value) return nullptr;
  // The last block whose start is not beyond the index.
  const std::uint32_t* starts = m_blockStarts.get();
  // With starts 0, 5 and 9, index 5 makes upper_bound stop at the 9, and one step back is block 1.
  // Index 4 stops at the 5 and gives block 0.
  const std::uint32_t* after = std::upper_bound(starts, starts + m_numBlocksInStore, index);
  blockName = after == starts ? nullptr : m_blockNames[after - starts - 1];
  return value;
}

XQNamedDataValue* XQNamedDataStore::GetVarByIndex(std::uint32_t index) {
  // Finished values alone can be reached; the slot of a value under construction lies at
  // m_numValuesInStore and is refused.
  if (index >= m_numValuesInStore) {
    ReportError("Index %d out of range 0-%d in XQNamedDataStore::GetVarByIndex()", static_cast<int>(index),
                static_cast<int>(m_numValuesInStore) - 1);
    return nullptr;
  }
  return &m_dataValues[index];
}

XQNamedDataValue* XQNamedDataStore::GetVar(const char* blockName, const char* varName, std::int32_t type) {
  const std::int32_t index = GetVarIndexByName(blockName, varName, type);
  return index < 0 ? nullptr : &m_dataValues[index];
}

// Runs before the adding methods change anything, so bad names leave the store as it was.
bool XQNamedDataStore::CheckNames(const char* blockName, const char* identifier) {
  if (!blockName || !*blockName) {
    AssertFailed(__FILE__, __LINE__, "strlen( blockName ) > 0");
    return false;
  }
  if (!identifier || !*identifier) {
    AssertFailed(__FILE__, __LINE__, "strlen( identifier ) > 0");
    return false;
  }
  return true;
}

// Prepares the store for one new value: makes its slot, then opens a new block or continues the
// last one. It returns false, with the error reported, when the block is an earlier one or the
// name is taken. Values of a block must lie together, since a block is known by its start alone.
bool XQNamedDataStore::AddOrContinueBlock(const char* blockName, const char* identifier,
                                          const char* operation) {
  // Kept for FinishValue, which enters the name into the index once the value is complete.
  m_pendingNameHash = FoldedHash(identifier);
  if (m_numValuesInStore >= m_maxValues) GrowValues();
  // A value that failed halfway leaves its slot in the list, and the next one reuses it. A slot is
  // added just when there is none to reuse.
  if (m_dataValues.size() <= m_numValuesInStore) m_dataValues.emplace_back();
  const std::int32_t block = FindBlock(blockName);
  if (block < 0) {
    // Both tables are allocated before either is replaced, so a failed allocation leaves the old
    // pair intact and of equal length.
    if (m_numBlocksInStore == m_maxBlocks) {
      const std::uint32_t capacity = m_maxBlocks * 2;
      auto names = std::make_unique<const char*[]>(capacity);
      auto starts = std::make_unique<std::uint32_t[]>(capacity);
      std::copy_n(m_blockNames.get(), m_numBlocksInStore, names.get());
      std::copy_n(m_blockStarts.get(), m_numBlocksInStore, starts.get());
      m_blockNames = std::move(names);
      m_blockStarts = std::move(starts);
      m_maxBlocks = capacity;
    }
    const char* name = CopyText(blockName);
    // The block is recorded after its name has been copied. If the copy fails, the counts and the
    // index still describe the blocks there were.
    if (!name) return false;
    m_blockNames[m_numBlocksInStore] = name;
    m_blockStarts[m_numBlocksInStore] = m_numValuesInStore;
    m_blockIndex.Insert(FoldedHash(blockName), m_numBlocksInStore);
    ++m_numBlocksInStore;
    // This index covers the last block alone, because names need to be unique within their block
    // and earlier blocks take no more values.
    m_lastBlockValueIndex.Clear();
    return true;
  }
  if (static_cast<std::uint32_t>(block) + 1 != m_numBlocksInStore) {
    ReportError("Block '%s' already exists (at position %d) - can only create new records at end of file",
                blockName, block);
    return false;
  }
  const std::int32_t existing = m_lastBlockValueIndex.Find(m_pendingNameHash, [&](std::uint32_t index) {
    return XQStringsEqualNoCase(m_dataValues[index].m_name, identifier);
  });
  if (existing >= 0) {
    ReportError("Variable '%s.%s' already exists in %s()", blockName, identifier, operation);
    return false;
  }
  return true;
}

// Makes the value built in the current slot visible. The index entry must use the count before it
// is raised, since that is the value's position.
void XQNamedDataStore::FinishValue() {
  m_lastBlockValueIndex.Insert(m_pendingNameHash, m_numValuesInStore);
  ++m_numValuesInStore;
  m_valueState = 0;
}

// Adds one value that is no array and copies its data. `dataBytes` points to 4 bytes for a number
// or Boolean, three floats for a vector, or a null-terminated text. A return before FinishValue
// leaves the value uncounted.
void XQNamedDataStore::NewSingleValue(const char* blockName, const char* identifier, std::int32_t type,
                                      const void* dataBytes) {
  if (!CheckNames(blockName, identifier)) return;
  if (!dataBytes) {
    AssertFailed(__FILE__, __LINE__, "dataBytes");
    return;
  }
  if (!(type >= XQ_NDT_BEGIN && type < XQ_NDT_END && type != XQ_NDT_NO_TYPE_SET)) {
    AssertFailed(__FILE__, __LINE__,
                 "( type >= XQ_NDT_BEGIN ) && ( type < XQ_NDT_END ) && type != XQ_NDT_NO_TYPE_SET");
    ReportError("Bad type %d in NewSingleValue()", type);
    return;
  }
  if (!AddOrContinueBlock(blockName, identifier, "NewSingleValue")) return;

  m_valueState = 1;
  // The reference stays valid below: the list has already been given its room, and pool growth
  // moves the pool bytes but not the value objects.
  XQNamedDataValue& value = m_dataValues[m_numValuesInStore];
  // Clears what an unfinished attempt may have left in the slot, so no old pointer is rebased if
  // the next copy grows the pool.
  value = XQNamedDataValue();
  value.m_name = CopyText(identifier);
  if (!value.m_name) return;
  value.m_type = type;
  value.m_numElements = XQNDS_NOT_AN_ARRAY;
  switch (type) {
    case XQ_NDT_INTEGER:
    case XQ_NDT_FLOAT:
    case XQ_NDT_BOOLEAN:
      // The 4 bytes are copied as they are; the type decides later how they are read.
      std::memcpy(&value.m_data, dataBytes, 4);
      break;
    case XQ_NDT_STRING:
    case XQ_NDT_HEX_BYTES:
      value.m_data.text = CopyText(static_cast<const char*>(dataBytes));
      if (!value.m_data.text) return;
      break;
    case XQ_NDT_VECTOR3: {
      char* vector = AllocData(dataBytes, 12);
      if (!vector) return;
      value.m_data.vector = reinterpret_cast<float*>(vector);
      break;
    }
    case XQ_NDT_MUTABLE_STRING:
      // A mutable string gets its own copy from XQStrDup and no pool bytes, so its pointer is
      // unaffected when the pool moves.
      value.m_data.text = XQStrDup(static_cast<const char*>(dataBytes));
      break;
  }
  FinishValue();
}

// Opens an array with zeroed elements. The caller then fills it with NewArrayElement and must
// finish with EndArrayValue, before which the array is not counted. An array of 0 elements is
// allowed and keeps a null element pointer.
void XQNamedDataStore::NewArrayValue(const char* blockName, const char* identifier, std::int32_t type,
                                     std::uint32_t numElements) {
  if (!CheckNames(blockName, identifier)) return;
  if (!(type > XQ_NDT_NO_TYPE_SET && type <= XQ_NDT_HEX_BYTES)) {
    AssertFailed(__FILE__, __LINE__, "( type > XQ_NDT_NO_TYPE_SET ) && ( type <= XQ_NDT_HEX_BYTES )");
    ReportError("Bad type %d in NewArrayValue()", type);
    return;
  }
  const std::uint64_t bytes = ElementArrayBytes(type, numElements);
  // The element count is stored signed, next to the marker for values that are no arrays, so it
  // must fit in 31 bits. The byte total is tested here because it is narrowed to 32 bits for
  // AllocData.
  if (numElements > static_cast<std::uint32_t>(INT32_MAX) || bytes > kMaxPoolBytes) {
    ReportError("Named data needs %llu bytes - maximum is %u", static_cast<unsigned long long>(bytes),
                kMaxPoolBytes);
    return;
  }
  if (!AddOrContinueBlock(blockName, identifier, "NewArrayValue")) return;

  XQNamedDataValue& value = m_dataValues[m_numValuesInStore];
  value = XQNamedDataValue();
  value.m_name = CopyText(identifier);
  if (!value.m_name) return;
  value.m_type = type;
  if (numElements > 0) {
    // The zeroed bytes make numbers 0 and text pointers null until their elements arrive.
    char* elements = AllocData(nullptr, static_cast<std::uint32_t>(bytes), ElementArrayAlignment(type));
    if (!elements) {
      value = XQNamedDataValue();
      return;
    }
    // The array pointers share their storage, so setting this one serves the integer and float
    // arrays as well.
    value.m_data.textArray = reinterpret_cast<char**>(elements);
  }
  value.m_numElements = static_cast<std::int32_t>(numElements);
  // Set after the last step that can fail. Callers read state 2 as the sign that the array is
  // open.
  m_valueState = 2;
  m_lastArrayIndex = static_cast<std::int32_t>(m_numValuesInStore);
}

void XQNamedDataStore::EndArrayValue() {
  // Does nothing without an open array, so a call after a failed NewArrayValue is harmless.
  if (m_valueState != 2) return;
  FinishValue();
  m_lastArrayIndex = XQNDS_NOT_AN_ARRAY;
}

// Stores one element of the open array. Elements may come in any order and those left out stay
// zero or null. Setting a text again points to the new copy, while the old one keeps its pool
// bytes.
void XQNamedDataStore::NewArrayElement(std::int32_t type, std::uint32_t index, const void* data) {
  if (!(type > XQ_NDT_NO_TYPE_SET && type <= XQ_NDT_HEX_BYTES)) {
    AssertFailed(__FILE__, __LINE__, "( type > XQ_NDT_NO_TYPE_SET ) && ( type <= XQ_NDT_HEX_BYTES )");
    ReportError("Bad type %d in NewArrayElement()", type);
    return;
  }
  // Only an array being filled takes elements.
  if (m_valueState != 2 || m_dataValues[m_numValuesInStore].GetNumElements() == XQNDS_NOT_AN_ARRAY) {
    AssertFailed(__FILE__, __LINE__,
                 "m_dataValues[ m_numValuesInStore ].GetNumElements() != XQNDS_NOT_AN_ARRAY");
    return;
  }
  XQNamedDataValue& value = m_dataValues[m_numValuesInStore];
  if (!(index < static_cast<std::uint32_t>(value.GetNumElements()))) {
    AssertFailed(__FILE__, __LINE__, "index < (XQuint32)m_dataValues[ m_numValuesInStore ].GetNumElements()");
    return;
  }
  // The element array's layout is that of the array's own type.
  if (type != value.m_type) {
    AssertFailed(__FILE__, __LINE__, "type == m_dataValues[ m_numValuesInStore ].GetType()");
    return;
  }
  switch (type) {
    case XQ_NDT_INTEGER:
    case XQ_NDT_FLOAT:
    case XQ_NDT_BOOLEAN:
      std::memcpy(value.m_data.intArray + index, data, 4);
      break;
    case XQ_NDT_VECTOR3:
      // A vector takes three floats, so element 2 starts at float 6, byte 24. The product is
      // formed as size_t, which keeps large indexes from wrapping where that is 64 bits wide.
      std::memcpy(value.m_data.floatArray + 3 * static_cast<std::size_t>(index), data, 12);
      break;
    case XQ_NDT_STRING:
    case XQ_NDT_HEX_BYTES: {
      // The copy may move the pool; the element array moves with it.
      char* text = CopyText(static_cast<const char*>(data));
      if (text) m_dataValues[m_numValuesInStore].m_data.textArray[index] = text;
      break;
    }
  }
}

// Opens, fills and closes an array from consecutive data. Numbers and vectors are packed without
// gaps. `stride` matters for plain strings alone, where a nonzero value is the distance between
// their starts, as in a table of fixed-width texts.
void XQNamedDataStore::NewArrayWithValues(const char* blockName, const char* identifier, std::int32_t type,
                                          std::uint32_t numElements, const void* data, std::uint32_t stride) {
  if (!CheckNames(blockName, identifier)) return;
  if (!(type >= XQ_NDT_BEGIN && type <= XQ_NDT_END && type != XQ_NDT_NO_TYPE_SET)) {
    AssertFailed(__FILE__, __LINE__,
                 "( type >= XQ_NDT_BEGIN ) && ( type <= XQ_NDT_END ) && type != XQ_NDT_NO_TYPE_SET");
    ReportError("Bad type %d", type);
    return;
  }
  // An array left open would share the slot this call is about to use, so it has to be closed
  // first.
  if (m_lastArrayIndex != XQNDS_NOT_AN_ARRAY) {
    AssertFailed(__FILE__, __LINE__, "m_lastArrayIndex == XQNDS_NOT_AN_ARRAY");
    return;
  }
  NewArrayValue(blockName, identifier, type, numElements);
  if (m_valueState != 2) return;
  const auto* bytes = static_cast<const char*>(data);
  for (std::uint32_t i = 0; i < numElements; ++i) {
    NewArrayElement(type, i, bytes);
    if (type == XQ_NDT_VECTOR3) {
      bytes += 12;
    } else if (IsTextType(type)) {
      const std::size_t length = std::strlen(bytes) + 1;
      // Without a stride each text takes its length with terminator, rounded up to 4: "abc" uses 4
      // bytes, "abcd" uses 5 and the next text starts at 8.
      bytes += type == XQ_NDT_STRING && stride != 0 ? stride : (length + 3) / 4 * 4;
    } else {
      bytes += 4;
    }
  }
  EndArrayValue();
}

// ---------------------------------------------------------------------------
// Writing the text form.

void XQNamedDataStore::TextRead(XQStream& stream) {
  TextReader reader(*this, stream);
  reader.Read();
}

// Reads like TextRead but returns false with the first message and a line instead of raising a
// fatal error. What was read before the error stays in the store.
bool XQNamedDataStore::TextReadChecked(XQStream& stream, ReadError& error) {
  error = ReadError{};
  // The mode lasts as long as this pointer is set. It leads to the caller's object, so it is
  // cleared before returning.
  m_checkedError = &error;
  TextReader reader(*this, stream);
  reader.Read();
  m_checkedError = nullptr;
  if (error.message.empty()) return true;
  // The line where the reader stopped, which can be asked for afterwards because the reader is
  // still alive here.
  error.line = reader.Line();
  return false;
}

// A short write counts as a failure. `section` does no more than choose the wording of the report.
bool XQNamedDataStore::WriteLine(XQStream& stream, const std::string& line, bool section) {
  const auto length = static_cast<std::uint32_t>(line.size());
  if (stream.Write(line.data(), length) == length) return true;
  ReportError(section ? "Failed to write %d bytes in XQNamedDataStore::WriteSectionStartOrEnd()"
                      : "Failed to write %d bytes in WriteLineArrayHeader()",
              static_cast<int>(length));
  return false;
}

// Appends the value as the reader expects it. `index` picks the array element, or is
// XQNDS_NOT_AN_ARRAY for a single value.
bool XQNamedDataStore::AppendValueText(const XQNamedDataValue& value, std::int32_t index,
                                       const char* blockName, std::string& line) {
  char number[XQ_STRLEN_MEDIUM];
  int numBytesFormatted = 0;
  auto appendFloat = [&](float f) {
    if (!std::isfinite(f)) {
      ReportError("Float '%s.%s' is %f, which the text form cannot hold", blockName, value.m_name,
                  static_cast<double>(f));
    }
    // The format gives a whole part, a point and six decimals, the shape RecogniseFloat takes
    // apart. Finer detail is lost: 0.0000001 is written as 0.000000.
    numBytesFormatted = std::snprintf(number, sizeof number, "%f", static_cast<double>(f));
    // snprintf returns the length it wanted, so a result at or above the buffer size means the
    // number was cut.
    if (!(numBytesFormatted < static_cast<int>(XQ_STRLEN_MEDIUM))) {
      AssertFailed(__FILE__, __LINE__, "numBytesFormatted < XQ_STRLEN_MEDIUM");
    }
    line += number;
  };
  switch (value.m_type) {
    case XQ_NDT_INTEGER:
      AppendInt(line, value.GetInteger(index));
      return true;
    case XQ_NDT_FLOAT:
      appendFloat(value.GetFloat(index));
      return true;
    case XQ_NDT_BOOLEAN:
      line += value.GetBoolean(index) ? "TRUE" : "FALSE";
      return true;
    case XQ_NDT_VECTOR3: {
      const float* xyz = value.GetVector3(index);
      line += "[ ";
      appendFloat(xyz[0]);
      line += ", ";
      appendFloat(xyz[1]);
      line += ", ";
      appendFloat(xyz[2]);
      line += " ]";
      return true;
    }
    case XQ_NDT_STRING:
    case XQ_NDT_HEX_BYTES:
    case XQ_NDT_MUTABLE_STRING: {
      const char* text = value.m_type == XQ_NDT_HEX_BYTES ? value.GetHexBytes(index) : value.GetString(index);
      if (!TextFormCanHold(text)) {
        ReportError("String '%s.%s' holds a double quote or a line break, which the text form cannot hold",
                    blockName, value.m_name);
      }
      line += '"';
      // A null text becomes a pair of quotes and so reads back as an empty string, not as null.
      if (text) line += text;
      line += '"';
      return true;
    }
    default:
      ReportError("Bad type %d in MakeValueString()", value.m_type);
      return false;
  }
}

// Writes a start tag, the values and an end tag for each block. A single value is one line such as
// I: count = 5; an array is a header such as I[2]: list with one line for each element below it.
// The first failed write ends the output where it stands.
void XQNamedDataStore::TextWrite(XQStream& stream) {
  std::string line;
  for (std::uint32_t block = 0; block < m_numBlocksInStore; ++block) {
    const char* blockName = m_blockNames[block];
    line.clear();
    line.append("{").append(blockName).append("}\r\n");
    if (!(line.size() < XQ_STRLEN_XLARGE))
      AssertFailed(__FILE__, __LINE__, "numBytesFormatted < XQ_STRLEN_XLARGE");
    if (!WriteLine(stream, line, true)) return;

    const std::uint32_t end = BlockEnd(block);
    for (std::uint32_t i = m_blockStarts[block]; i < end; ++i) {
      const XQNamedDataValue& value = m_dataValues[i];
      // Checked before the type is used as an index into the type characters, and it also keeps
      // the dash out of the text.
      if (value.m_type <= XQ_NDT_NO_TYPE_SET || value.m_type >= XQ_NDT_END) {
        ReportError("Bad type %d in TextWrite()", value.m_type);
        return;
      }
      const char typeCharacter = kTypeCharacters[value.m_type];
      if (value.m_numElements == XQNDS_NOT_AN_ARRAY) {
        line.clear();
        line.append("\t").append(1, typeCharacter).append(":\t").append(value.m_name).append(" = ");
        if (!AppendValueText(value, XQNDS_NOT_AN_ARRAY, blockName, line)) return;
        line += "\r\n";
        if (!(line.size() < XQNDS_MAXSIZE_DATA_ITEM)) {
          AssertFailed(__FILE__, __LINE__, "numBytesFormatted < XQNDS_MAXSIZE_DATA_ITEM");
        }
        if (!WriteLine(stream, line, false)) return;
        continue;
      }
      // An array name may be as long as the reader allows (255 characters), so
      // the header line has room for it.
      line.clear();
      line.append("\t").append(1, typeCharacter).append("[");
      // The count goes before the elements because the reader opens the array, at its full size,
      // as soon as it has the header.
      AppendInt(line, value.m_numElements);
      line.append("]:\t").append(value.m_name).append("\r\n");
      if (!(line.size() < XQ_STRLEN_XLARGE))
        AssertFailed(__FILE__, __LINE__, "numBytesFormatted < XQ_STRLEN_XLARGE");
      if (!WriteLine(stream, line, false)) return;
      for (std::int32_t element = 0; element < value.m_numElements; ++element) {
        line.clear();
        line.append("\t\t[");
        // Elements are numbered from 0 without gaps, as the reader insists.
        AppendInt(line, element);
        line.append("] = ");
        if (!AppendValueText(value, element, blockName, line)) return;
        line += "\r\n";
        if (!(line.size() < XQNDS_MAXSIZE_DATA_ITEM)) {
          AssertFailed(__FILE__, __LINE__, "numBytesFormatted < XQNDS_MAXSIZE_DATA_ITEM");
        }
        if (!WriteLine(stream, line, false)) return;
      }
    }

    line.clear();
    line.append("{\\").append(blockName).append("}\r\n");
    if (!(line.size() < XQ_STRLEN_XLARGE))
      AssertFailed(__FILE__, __LINE__, "numBytesFormatted < XQ_STRLEN_XLARGE");
    if (!WriteLine(stream, line, true)) return;
  }
}

// --- Binary form ----------------------------------------------------------------------------

namespace {

constexpr std::uint32_t kMaxU16 = 0xFFFF;
// Most bytes one hexadecimal text converts to: a data item less its count.
constexpr std::uint32_t kMaxHexBytes = XQNDS_MAXSIZE_DATA_ITEM - sizeof(std::uint16_t);

// Reports a write that did not take its full width.
void CheckWrite(std::uint32_t written, std::uint32_t width, const char* assertion) {
  if (written != width) FatalAssert(__FILE__, __LINE__, assertion);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Converts a hexadecimal text as the pattern "%2x" applied at offsets 0, 3,
// 6, ...: blanks skipped, then one or two hexadecimal digits; it stops where
// no digit follows or the next offset lies at or beyond the end. At most
// `kMaxHexBytes` bytes go into `bytes`; more fail the size assertion, and
// the conversion stops there.
std::uint32_t ConvertHexText(const char* text, unsigned char* bytes) {
  if (!text) return 0;
  const std::size_t length = std::strlen(text);
  std::uint32_t count = 0;
  for (std::size_t offset = 0; offset < length; offset += 3) {
    // Skipping blanks moves `at` but not `offset`, so the next pair is still looked for 3
    // characters after the last start. In "0A FF 7" the offsets 0, 3 and 6 give 10, 255 and 7.
    std::size_t at = offset;
    while (at < length && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r' ||
                           text[at] == '\v' || text[at] == '\f')) {
      ++at;
    }
    const int high = at < length ? HexDigit(text[at]) : -1;
    if (high < 0) break;
    const int low = at + 1 < length ? HexDigit(text[at + 1]) : -1;
    // Tested before the byte is stored, because the caller's buffer holds exactly kMaxHexBytes.
    if (count == kMaxHexBytes) {
      FatalAssert(__FILE__, __LINE__, "numBytesConverted <= XQNDS_MAXSIZE_DATA_ITEM - sizeof(XQuint16)");
      break;
    }
    // A lone digit is the whole value: "7" gives 7, not 112.
    bytes[count++] = static_cast<unsigned char>(low < 0 ? high : high * 16 + low);
  }
  return count;
}

// Writes a u16 count held to 65,535, failing `assertion` when it is more.
std::uint32_t WriteCount(XQStream& stream, std::uint32_t count, const char* limitAssertion,
                         const char* writeAssertion) {
  if (count > kMaxU16) {
    FatalAssert(__FILE__, __LINE__, limitAssertion);
    count = kMaxU16;  // when the reporter returns, the form stays consistent
  }
  // The cast keeps the bit pattern: 40000 goes out as -25536, so whoever reads the field has to
  // treat it as unsigned.
  CheckWrite(stream.WriteInt16(static_cast<std::int16_t>(static_cast<std::uint16_t>(count))), 2,
             writeAssertion);
  return count;
}

// Writes a hexadecimal text as u16 byte count and bytes; returns the count.
std::uint32_t WriteHex(XQStream& stream, const char* text) {
  unsigned char bytes[kMaxHexBytes];
  const std::uint32_t count = ConvertHexText(text, bytes);
  CheckWrite(stream.WriteInt16(static_cast<std::int16_t>(static_cast<std::uint16_t>(count))), 2,
             "stream.WriteInt16( (XQuint16)numBytesConverted )");
  // A null, empty or unreadable text is a count of 0 with no bytes after it.
  if (count != 0) CheckWrite(stream.Write(bytes, count), count, "stream.Write( data, numBytesConverted )");
  return count;
}

std::uint32_t WriteText(XQStream& stream, const char* text) {
  // A null text is written as an empty one. The returned length leaves out the 4 further bytes
  // that BinaryWriteData counts for each text.
  const char* safe = text ? text : "";
  stream.WriteString(safe);
  return static_cast<std::uint32_t>(std::strlen(safe));
}

void WriteVector(XQStream& stream, const float* xyz) {
  for (int i = 0; i < 3; ++i) {
    // A null vector is written as three zeros, so the value still takes the 12 bytes counted for
    // it.
    CheckWrite(stream.WriteFloat32(xyz ? xyz[i] : 0.0f), 4, "stream.WriteFloat32( vec[i] )");
  }
}

}  // namespace

// Writes a value's data and adds to two totals. `bytes` must equal what went into the stream,
// because BinaryWrite uses it to find the end. `storage` follows its own sums and ends up in the
// header's first field. A new type has to update both.
void XQNamedDataStore::BinaryWriteData(XQStream& stream, const XQNamedDataValue& value, std::uint32_t& bytes,
                                       std::uint32_t& storage) {
  const std::int32_t type = value.m_type;
  if (value.m_numElements == XQNDS_NOT_AN_ARRAY) {
    switch (type) {
      case XQ_NDT_INTEGER:
        CheckWrite(stream.WriteInt32(value.m_data.valInt), 4, "stream.WriteInt32( ptrRec->m_data.valInt )");
        bytes += 4;
        break;
      case XQ_NDT_FLOAT:
        CheckWrite(stream.WriteFloat32(value.m_data.valFloat), 4,
                   "stream.WriteFloat32( ptrRec->m_data.valFloat )");
        bytes += 4;
        break;
      case XQ_NDT_BOOLEAN:
        CheckWrite(stream.WriteInt32(value.m_data.valBool), 4, "stream.WriteInt32( ptrRec->m_data.valBool )");
        bytes += 4;
        break;
      case XQ_NDT_VECTOR3:
        // A single vector is 12 bytes in the stream but adds 16 to the storage total.
        WriteVector(stream, value.GetVector3());
        bytes += 12;
        storage += 16;
        break;
      case XQ_NDT_STRING:
      case XQ_NDT_MUTABLE_STRING: {
        const std::uint32_t length = WriteText(stream, value.GetString());
        // For "hello" the stream total rises by 9 and the storage total by 13.
        bytes += 4 + length;
        storage += length + 8;
        break;
      }
      case XQ_NDT_HEX_BYTES: {
        const std::uint32_t count = WriteHex(stream, value.GetHexBytes());
        // Three converted bytes add 5 to the stream total, 2 of them for the count, and 9 to the
        // storage total.
        bytes += 2 + count;
        storage += count + 6;
        break;
      }
      default:
        ReportError("Bad type %d in BinaryWrite()", type);
        break;
    }
    return;
  }

  // An array starts with its count. Two integers then add 2 + 8 = 10 to the stream total and 3 +
  // 12 = 15 to the storage total.
  const std::uint32_t count = WriteCount(stream, static_cast<std::uint32_t>(value.m_numElements),
                                         "ptrRec->m_numElements <= XQUINT16_MAX",
                                         "stream.WriteInt16( (XQuint16)ptrRec->m_numElements )");
  bytes += 2;
  storage += 3;
  // An empty array is its count alone and skips the 4 that the final switch would add.
  if (count == 0) return;
  // Runs to the count that was written, which may be lower than the array's own, so the stream
  // agrees with its count field.
  for (std::uint32_t i = 0; i < count; ++i) {
    const auto index = static_cast<std::int32_t>(i);
    switch (type) {
      case XQ_NDT_INTEGER:
        CheckWrite(stream.WriteInt32(value.GetInteger(index)), 4,
                   "stream.WriteInt32( ptrRec->m_data.valInt )");
        bytes += 4;
        break;
      case XQ_NDT_FLOAT:
        CheckWrite(stream.WriteFloat32(value.GetFloat(index)), 4,
                   "stream.WriteFloat32( ptrRec->m_data.valFloat )");
        bytes += 4;
        break;
      case XQ_NDT_BOOLEAN:
        CheckWrite(stream.WriteInt32(value.GetBoolean(index)), 4,
                   "stream.WriteInt32( ptrRec->m_data.valBool )");
        bytes += 4;
        break;
      case XQ_NDT_VECTOR3:
        WriteVector(stream, value.GetVector3(index));
        bytes += 12;
        break;
      case XQ_NDT_STRING:
      case XQ_NDT_MUTABLE_STRING: {
        const std::uint32_t length = WriteText(stream, value.GetString(index));
        bytes += 4 + length;
        storage += length + 12;
        break;
      }
      case XQ_NDT_HEX_BYTES: {
        const std::uint32_t bytesOut = WriteHex(stream, value.GetHexBytes(index));
        bytes += 2 + bytesOut;
        storage += bytesOut + 10;
        break;
      }
      default:
        ReportError("Bad type %d in BinaryWrite()", type);
        return;
    }
  }
  // Elements of fixed width add their storage here in one sum; texts and hex bytes, whose sizes
  // vary, have added theirs inside the loop.
  switch (type) {
    case XQ_NDT_INTEGER:
    case XQ_NDT_FLOAT:
    case XQ_NDT_BOOLEAN:
      storage += 4 * count + 4;
      break;
    case XQ_NDT_VECTOR3:
      storage += 12 * count + 4;
      break;
    default:
      break;
  }
}

// Writes a 12-byte header, then for each block a name hash and a value count, and for each value a
// name hash, a type byte, an array flag and the data. Names go out as hashes, so the stream does
// not hold their text. One block with one integer takes 12 + 6 + 6 + 4 = 28 bytes.
std::int32_t XQNamedDataStore::BinaryWrite(XQSeekableStream& stream) {
  const std::uint32_t start = stream.GetPos();
  const std::uint32_t blocks = m_numBlocksInStore;
  const std::uint32_t values = m_numValuesInStore;
  // A provisional total that holds the place; the true one is known after the last value and is
  // written over it.
  CheckWrite(stream.WriteInt32(static_cast<std::int32_t>(12 + 8 * blocks + 16 * values)), 4,
             "stream.WriteInt32( totalStorage )");
  CheckWrite(stream.WriteInt32(static_cast<std::int32_t>(blocks)), 4,
             "stream.WriteInt32( m_numBlocksInStore )");
  CheckWrite(stream.WriteInt32(static_cast<std::int32_t>(values)), 4,
             "stream.WriteInt32( m_numValuesInStore )");
  std::uint32_t bytes = 12;
  // The storage total starts at 24 with 8 for each block and 16 for each value. One block with one
  // integer then gives 48 + 6 + 5 = 59.
  std::uint32_t storage = 24 + 8 * blocks + 16 * values;

  for (std::uint32_t block = 0; block < blocks; ++block) {
    const std::uint32_t first = m_blockStarts[block];
    const std::uint32_t end = BlockEnd(block);
    CheckWrite(stream.WriteInt32(static_cast<std::int32_t>(XQHashStr::Hash(m_blockNames[block]))), 4,
               "stream.WriteInt32( hashVal.h )");
    // The values of a block lie side by side, so the difference of the two positions is their
    // number. The loop below follows the returned count, which is held to 65,535.
    const std::uint32_t written = WriteCount(stream, end - first, "numVarsInBlock <= XQUINT16_MAX",
                                             "stream.WriteInt16( (XQuint16)numVarsInBlock )");
    bytes += 6;
    storage += 6;
    for (std::uint32_t v = first; v < first + written; ++v) {
      const XQNamedDataValue& value = m_dataValues[v];
      const std::int32_t type = value.m_type;
      if (!(type > XQ_NDT_BEGIN && type < XQ_NDT_END)) {
        AssertFailed(__FILE__, __LINE__,
                     "( ptrRec->m_type > XQ_NDT_BEGIN ) && ( ptrRec->m_type < XQ_NDT_END )");
      }
      if (static_cast<std::uint32_t>(type) > 0xFF) {
        AssertFailed(__FILE__, __LINE__, "(XQuint32)ptrRec->m_type <= XQUINT8_MAX");
      }
      CheckWrite(stream.WriteInt32(static_cast<std::int32_t>(XQHashStr::Hash(value.m_name))), 4,
                 "stream.WriteInt32( hashVal.h )");
      CheckWrite(stream.WriteChar8(static_cast<char>(static_cast<std::uint8_t>(type))), 1,
                 "stream.WriteChar8( (XQuint8)ptrRec->m_type )");
      // The flag tells whether an element count comes before the data. It is needed because an
      // array has the same type byte as a single value of its type.
      if (value.m_numElements == XQNDS_NOT_AN_ARRAY) {
        CheckWrite(stream.WriteChar8(static_cast<char>(false)), 1, "stream.WriteChar8( (XQchar8)false )");
      } else {
        CheckWrite(stream.WriteChar8(static_cast<char>(true)), 1, "stream.WriteChar8( (XQchar8)true )");
      }
      // The 6 bytes are the hash, the type and the flag; the storage total takes 5 for the same
      // fields.
      bytes += 6;
      storage += 5;
      BinaryWriteData(stream, value, bytes, storage);
    }
  }

  // Goes back to where this write began, which need not be the start of the stream, to replace the
  // provisional total.
  stream.Seek(static_cast<std::int32_t>(start), 0);
  CheckWrite(stream.WriteInt32(static_cast<std::int32_t>(storage)), 4, "stream.WriteInt32( totalStorage )");
  // Moves to just after the last byte written, so further output can follow, and returns what Seek
  // gives. This is why `bytes` must be exact: a wrong sum would leave a gap or let the next write
  // overlap the data.
  return stream.Seek(static_cast<std::int32_t>(start + bytes), 0);
}
