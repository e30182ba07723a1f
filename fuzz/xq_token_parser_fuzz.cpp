// The token parser over a memory stream. The first byte picks, for each
// step in turn (two bits a step), how the next token is taken: read, peeked
// and given back, compared, or read as raw text up to a stop character. The
// stream is read to its end; no token is longer than the text, and the
// line count never goes back.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzReporter.h"
#include "fuzz/support/FuzzSeeds.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/storage/XQStreamMemory.h"
#include "xq/util/XQTokenParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::uint8_t plan = data[0];
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  SetThrowingFuzzReporter();
  try {
    XQStreamMemory stream(text.empty() ? "" : text.data(), static_cast<std::uint32_t>(text.size()));
    XQTokenParser parser;
    parser.SetStream(&stream);
    int line = parser.GetCurrentLine();
    // Each step consumes at least one character or ends the text; the
    // bound only guards against a parser that stops moving.
    for (std::size_t step = 0; step < text.size() + 8; ++step) {
      const char* token = nullptr;
      switch ((plan >> (2 * (step % 4))) & 3) {
        case 0:
          token = parser.GetToken(true);
          break;
        case 1: {
          const std::string peeked = parser.PeekToken();
          token = parser.GetToken(true);
          FuzzCheck(peeked == token);
          break;
        }
        case 2:
          parser.ExpectToken("=");
          token = parser.GetToken(true);
          break;
        default:
          token = parser.ReadUntil(';');
          if (parser.GetToken(true)[0] == '\0') token = "";
          break;
      }
      FuzzCheck(token != nullptr);
      FuzzCheck(std::strlen(token) <= text.size());
      FuzzCheck(parser.GetCurrentLine() >= line);
      line = parser.GetCurrentLine();
      if (token[0] == '\0') break;
    }
  } catch (const QyFatalException&) {
    // A fatal report is a clean refusal.
  }
  return 0;
}

std::vector<FuzzSeed> FuzzSeeds() {
  const std::string sample =
      "/* head */ {a} // line\r\n I $$ dollar\n : /**/ x = 3 {\\a}\n"
      "name_1 0x1F 0x 12.5e-3 -7 \"quoted text\" 'c' [ 1.0, 2.0 ] ; rest of line\n";
  std::vector<FuzzSeed> seeds;
  for (const std::uint8_t plan : {0x00, 0x55, 0xAA, 0xFF, 0x1B}) {
    std::string input(1, static_cast<char>(plan));
    input += sample;
    seeds.push_back({"plan_" + std::to_string(plan), FuzzBytes(input)});
  }
  seeds.push_back({"open_comment", FuzzBytes(std::string(1, '\0') + "{a} I:x=1\n\n/* open")});
  return seeds;
}
