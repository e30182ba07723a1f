// The character constants file. The input holds the document and, after a
// byte 0x01, a model name. The document is read twice (the second read
// refreshes the entries of the first), then the name is looked up. Every
// entry must keep finite top speeds above 0 and the lookup must answer an
// entry; nothing here may report a fatal error.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzReporter.h"
#include "fuzz/support/FuzzSeeds.h"
#include "game/characters/ZORCharacterConstants.h"
#include "tests/support/CharacterConstantsWriter.h"
#include "tests/support/MemoryFile.h"

namespace {

// Only the three top speeds are tested, for these must stay usable whatever the document says;
// cycle distances and viseme values go unchecked.
void CheckSpeeds(const ZORCharacterConstantsEntry& entry) {
  // The finite test rejects NaN and infinity, the comparison rejects zero and negatives: 1.1
  // passes, 0 and -1 fail.
  for (const float speed : {entry.m_topSpeedCreeping, entry.m_topSpeedWalking, entry.m_topSpeedRunning})
    FuzzCheck(std::isfinite(speed) && speed > 0.0f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The first part is used below without a size check, so the split must give at least one part
  // even for empty input.
  const std::vector<std::string> parts = FuzzSplit(data, size, kFuzzPartSeparator, 2);
  // There is no catch in this function, so an exception from a fatal report escapes it and counts
  // as a crash, not as a refusal.
  SetThrowingFuzzReporter();
  ZORCharacterConstants constants;
  for (int pass = 0; pass < 2; ++pass) {
    // Each pass needs its own file to read from the start again, while the constants outlive the
    // loop so that the second pass meets the entries of the first.
    MemoryFile file(std::vector<std::uint8_t>(parts[0].begin(), parts[0].end()));
    constants.LoadFromFile(&file);
  }
  // Without a separator the name is empty and is still looked up. A zero byte inside the name ends
  // it early, as it is passed on as a C string.
  const std::string model = parts.size() > 1 ? parts[1] : std::string();
  const ZORCharacterConstantsEntry* entry = constants.Find(model.c_str());
  FuzzCheck(entry != nullptr);
  // Checked apart from the indexed entries, so the default's speeds are tested even when the loop
  // below has nothing to visit.
  CheckSpeeds(constants.GetDefault());
  for (std::size_t i = 0; i < constants.GetNumEntries(); ++i) CheckSpeeds(constants.GetEntry(i));
  return 0;
}

std::vector<FuzzSeed> FuzzSeeds() {
  // "Hero" comes back as "hero" with a running speed of 0, which must not end up stored as it
  // stands. The leading space in " 1.2" and the "nan" viseme exercise the number parsing.
  const std::string full = CharacterConstantsWriter()
                               .Character("default")
                               .Speed("topSpeedWalking", "1.1")
                               .Character("Hero")
                               .Speed("topSpeedCreeping", "0.9")
                               .Speed("topSpeedWalking", " 1.2")
                               .Speed("topSpeedRunning", "3.9")
                               .Speed("ladderCycleDistance", "0.8")
                               .Speed("shimmyCycleDistance", "0.45")
                               .Speed("sidestepCycleDistance", "0.35")
                               .Speed("railingCycleDistance", "0.75")
                               .Viseme("aaa", "0.9")
                               .Viseme("eee", "0.8")
                               .Viseme("ooo", "0.7")
                               .Viseme("fvl", "0.6")
                               .Viseme("mbp", "0.5")
                               .Viseme("lll", "0.4")
                               .Viseme("shh", "0.3")
                               .Character("hero")
                               .Speed("topSpeedRunning", "0")
                               .Character("Partner")
                               .Viseme("aaa", "nan")
                               .Build();
  std::vector<FuzzSeed> seeds;
  seeds.push_back({"characters", FuzzJoin({full, "Models\\HERO_body"}, kFuzzPartSeparator)});
  // Stored unchanged, both speeds would fail the check: -1 is negative and 1e99 is beyond the
  // range of a float.
  seeds.push_back({"bad_numbers", FuzzJoin({CharacterConstantsWriter()
                                                .Character("X")
                                                .Speed("topSpeedWalking", "-1")
                                                .Speed("topSpeedRunning", "1e99")
                                                .Viseme("aaa", "abc")
                                                .Build(),
                                            "x"},
                                           kFuzzPartSeparator)});
  // The text stops inside a value with no closing tags, and with no separator the looked-up name
  // is empty.
  seeds.push_back({"cut", FuzzBytes("<C><A><AnimSpeeds><topSpeedWalking>2")});
  return seeds;
}
