// The named-data text reader. A text it accepts is written back and read
// again: that second read must succeed, and writing it must give the same
// text (the writer's form is the reader's fixed point). A fatal report, from
// the reader or from the writer refusing a value its text form cannot hold,
// is a clean refusal of the input. The first byte, when below 4, sets a
// block limit.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzReporter.h"
#include "fuzz/support/FuzzSeeds.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/storage/XQStreamGrowableMemory.h"
#include "xq/storage/XQStreamMemory.h"
#include "xq/util/XQNamedDataStore.h"
#include "xq/util/XQNamedDataValue.h"

namespace {

void Read(XQNamedDataStore& store, const std::string& text) {
  XQStreamMemory stream(text.empty() ? "" : text.data(), static_cast<std::uint32_t>(text.size()));
  store.TextRead(stream);
}

std::string Write(XQNamedDataStore& store) {
  XQStreamGrowableMemory stream;
  store.TextWrite(stream);
  return std::string(reinterpret_cast<const char*>(stream.GetBuffer()), stream.GetSize());
}

// Walks every value by index, as the logic's loaders do.
void Visit(XQNamedDataStore& store) {
  for (std::uint32_t i = 0; i < store.GetNumValues(); ++i) {
    const char* block = nullptr;
    FuzzCheck(store.GetVarByIndex(i, block) != nullptr);
    FuzzCheck(block != nullptr);
  }
  for (std::uint32_t b = 0; b < store.GetNumBlocks(); ++b) {
    const char* name = store.GetBlockName(static_cast<std::int32_t>(b));
    FuzzCheck(name != nullptr);
    FuzzCheck(store.GetBlockIndexByName(name) >= 0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::uint32_t blockLimit = 0;
  if (!text.empty() && static_cast<unsigned char>(text[0]) < 4) {
    blockLimit = static_cast<unsigned char>(text[0]);
    text.erase(0, 1);
  }
  SetThrowingFuzzReporter();
  std::string written;
  try {
    XQNamedDataStore store;
    if (blockLimit) store.SetBlockLimit(blockLimit);
    Read(store, text);
    Visit(store);
    written = Write(store);
  } catch (const QyFatalException&) {
    return 0;  // refused
  }
  // What the writer made must read back without a report and write again
  // unchanged; a store with no values writes nothing, which reads back as an
  // empty store.
  XQNamedDataStore again;
  try {
    Read(again, written);
  } catch (const QyFatalException& e) {
    std::fprintf(stderr, "written text refused: %s\n[%s]\n", e.what(), written.c_str());
    std::abort();
  }
  FuzzCheck(Write(again) == written);
  return 0;
}

std::vector<FuzzSeed> FuzzSeeds() {
  std::vector<FuzzSeed> seeds;
  seeds.push_back({"every_type", FuzzBytes("{alpha}\r\n"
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
                                           "{\\sets/paris/map.txt}\r\n")});
  seeds.push_back({"compact", FuzzBytes("{Alpha} I:x=1 {\\Alpha} {ALPHA} I:y=2 {\\ALPHA} {empty}{\\empty} "
                                        "/* c */ {n} F:f=-1.5e3 I:i=+12 F:g=.5 {\\n}")});
  seeds.push_back(
      {"limited", FuzzBytes("\x01{a}\r\n\tI:\tx = 1\r\n{\\a}\r\n{b}\r\n\tI:\ty = 2\r\n{\\b}\r\n")});
  seeds.push_back({"stops", FuzzBytes("{a} I:x=1 I:y=oops I:z=2 I[3]:w [0]=1")});
  return seeds;
}
