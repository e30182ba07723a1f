// Numbered text files: the input is the whole file (UTF-16, little-endian,
// with its byte-order mark), loaded through a file stream. Every number that
// starts a line is then looked up, and each text found is read to its end.

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzReporter.h"
#include "fuzz/support/FuzzSeeds.h"
#include "tests/support/FakeXQFiles.h"
#include "tests/support/NumberedTextWriter.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/storage/XQStreamFile.h"
#include "xq/util/XQUnicodeTextArray.h"

namespace {

constexpr std::size_t kMaxLookups = 64;

std::size_t Length(const char16_t* text) {
  std::size_t n = 0;
  while (text[n] != 0) ++n;
  return n;
}

// The numbers at the line starts of the input, read loosely.
std::vector<std::int32_t> LineNumbers(const std::uint8_t* data, std::size_t size) {
  std::vector<std::int32_t> numbers = {0, 1, -1, INT32_MAX, INT32_MIN};
  bool lineStart = true;
  for (std::size_t i = 0; i + 1 < size && numbers.size() < kMaxLookups; i += 2) {
    const char16_t unit = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    if (lineStart) {
      long long value = 0;
      bool any = false;
      bool negative = false;
      std::size_t j = i;
      if (j + 1 < size && (data[j] == '-' || data[j] == '+') && data[j + 1] == 0) {
        negative = data[j] == '-';
        j += 2;
      }
      while (j + 1 < size && data[j] >= '0' && data[j] <= '9' && data[j + 1] == 0 && value < (1LL << 40)) {
        value = value * 10 + (data[j] - '0');
        any = true;
        j += 2;
      }
      if (any) numbers.push_back(static_cast<std::int32_t>(negative ? -value : value));
    }
    lineStart = unit == u'\n' || unit == u'\r';
  }
  return numbers;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SetThrowingFuzzReporter();
  try {
    XQUnicodeTextArray table;
    MemoryXQFile file(std::vector<unsigned char>(data, data + size));
    file.SetPathAndName("text|global.txt");
    XQStreamFile stream(&file);
    const bool loaded = table.Load(stream);
    for (const std::int32_t number : LineNumbers(data, size)) {
      if (const char16_t* text = table.Find(number)) {
        FuzzCheck(loaded);
        FuzzCheck(Length(text) <= size);
      }
    }
  } catch (const QyFatalException&) {
    // A fatal report is a clean refusal.
  }
  return 0;
}

std::vector<FuzzSeed> FuzzSeeds() {
  auto seed = [](const char* name, std::u16string_view body, bool withMark = true) {
    const std::vector<unsigned char> bytes = NumberedTextFile(body, withMark);
    return FuzzSeed{name, std::vector<std::uint8_t>(bytes.begin(), bytes.end())};
  };
  return {
      seed("escapes",
           u"12 Hello\\nWorld\r\n13  Hi\r\n\r\n\n-4 back\\\\slash and\\ttab\n+7 plus\r"
           u"\t8\t caf\u00e9 \U0001F600\r\n2147483647 top\n-2147483648 bottom\n9 \n"
           u"10 last without line end"),
      seed("errors", u"1 a\r\n\r\n2b\r\n1x a\n- a\n2147483648 a\n"),
      seed("repeated", u"1 first\r\n1 again\r\n"),
      seed("no_mark", u"1 a\r\n", false),
      seed("empty", u""),
  };
}
