#pragma once
// The node filters of the controllers' pose updates.

#include <cstdint>

#include "engine/core/QyClassId.h"
#include "engine/core/QySgNodeValidateBase.h"

/// Keeps the update flag (0x100) only for nodes whose class belongs to the
/// engine's animation manager (streams and animators) and clears it for
/// every other node. Used by the blending controllers; `ms_instance` is the
/// one instance.
class QyJovBranshValidate : public QySgNodeValidateBase {
 public:
  std::uint32_t Validate(QySgNode* node, std::uint32_t mask) override;
  static QyJovBranshValidate ms_instance;
};

/// The same filter, used by `XQAnimationControllerSkeletonRW`.
class QyJovBranshValidateb : public QySgNodeValidateBase {
 public:
  std::uint32_t Validate(QySgNode* node, std::uint32_t mask) override;
  static QyJovBranshValidateb ms_instance;
};

/// The class tag the pose updates stop below: the animation stream's "QASN".
inline constexpr std::uint32_t kXQAnimationStreamTag = QyMakeTag('Q', 'A', 'S', 'N');
/// The mask of the pose updates: enabled and update.
inline constexpr std::uint32_t kXQPoseUpdateMask = 0x101;
