#pragma once
// The chunk header of a data package from which an animator definition is built.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/common/QyMatrix44.h"
#include "engine/core/QyChunkHeaderBase.h"
#include "engine/scene/QyAnimChannelState.h"

/// The chunk header of an animator definition (a skeleton); class tag
/// "QMAD", owned by the animation manager. Its own part of the stored
/// header (pointer slots are 8 bytes, related by the block's fix-up table):
///
/// | offset | size | field |
/// |---|---|---|
/// | 88 | 8 | bind matrices: 64 bytes per transform channel |
/// | 96 | 8 | channel infos: 8 bytes per channel (transform channels first) |
/// | 104 | 8 | names: an 8-byte text slot per channel |
/// | 112 | 4 | transform channel count |
/// | 116 | 4 | deformer channel count |
///
/// Loading refuses a header (no definition is built; the name and the reason
/// go to the debug output) whose arrays do not fit the block, whose slot of a
/// non-empty array has no fix-up, whose channel name does not end inside the
/// block, or whose transform channel has a parent outside -1 .. its own index
/// - 1. Main thread only.
class QyDefAnimatorHeader : public QyChunkHeaderBase {
 public:
  enum StoredOffset : std::uint32_t {
    STORED_BINDS = 88,
    STORED_INFOS = 96,
    STORED_NAMES = 104,
    STORED_TRANSFORM_COUNT = 112,
    STORED_DEFORMER_COUNT = 116,
    STORED_ANIMATOR_SIZE = 120,
  };

  QyDefAnimatorHeader() = default;

  /// Registers the header class (tag "QMAD", instance size 120, manager the
  /// animation manager) with a new prototype.
  QY_DECLARE_CLASS(QyDefAnimatorHeader);

  /// The common head, then the skeleton (see the class comment).
  bool LoadStored(const QyNodeBase& block, std::uint32_t offset) override;
  /// Builds the `QyDefAnimatorNode`: the common steps, then the skeleton.
  void CreateDefNode() override;

  /// Why the last `LoadStored` refused the header; null when it did not.
  const char* GetRefusal() const { return m_pcRefusal; }

 private:
  bool Refuse(const char* reason);

  std::vector<QyMatrix44> m_aBinds;
  std::vector<QyAnimChannelInfo> m_aInfos;
  std::vector<std::string> m_aNames;
  const char* m_pcRefusal = nullptr;
};
