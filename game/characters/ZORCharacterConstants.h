#pragma once
// The characters' constants: speeds, cycle distances and viseme weights.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

/// One character's constants, in the record's field order.
struct ZORCharacterConstantsEntry {
  std::string m_name = "default";
  float m_aaa = 1.0f;
  float m_eee = 1.0f;
  float m_ooo = 1.0f;
  float m_fvl = 1.0f;
  float m_mbp = 1.0f;
  float m_lll = 1.0f;
  float m_shh = 1.0f;
  float m_topSpeedCreeping = 1.48f;
  float m_topSpeedWalking = 0.93002325f;
  float m_topSpeedRunning = 3.4441376f;
  float m_shimmyCycleDistance = 0.5f;
  float m_sidestepCycleDistance = 0.3f;
  float m_ladderCycleDistance = 1.0f;
  float m_railingCycleDistance = 0.7f;
};

/// The list of character constants: the default entry named "default" and
/// the entries read from the character constants file, which live until the
/// program ends (actors keep pointers to them). Reading the file comes with
/// the characters. Main thread only.
class ZORCharacterConstants {
 public:
  /// The game's one list.
  static ZORCharacterConstants& Instance();

  ZORCharacterConstantsEntry& GetDefault() { return m_default; }
  std::size_t GetNumEntries() const { return m_entries.size(); }
  /// Empties the list (at program exit).
  void Clear() { m_entries.clear(); }

 private:
  ZORCharacterConstantsEntry m_default;
  std::vector<std::unique_ptr<ZORCharacterConstantsEntry>> m_entries;
};
