#pragma once
// The runtime node of an entity (a drawn, possibly animated model).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/render/QySgRenderNode.h"

/// A runtime entity: a drawn node that may carry an animation state.
///
/// So far it carries its class registration and the animation state's
/// storage; the state's meaning is the entity's own. Main thread only.
class QySgEntityNode : public QySgRenderNode {
 public:
  /// One fixed-size record of the animation state: plain bytes, no pointers,
  /// the same size on every platform, so that saved games copy it as it is.
  template <std::size_t N>
  struct Record {
    std::uint8_t bytes[N];
  };
  using Record80 = Record<80>;
  using Record64 = Record<64>;
  using Record92 = Record<92>;

  /// The animation state: its description's two counts A and B, four
  /// double-buffered arrays (a copy per frame buffer) of (A + B) and A records
  /// of 80 bytes and A and A records of 64 bytes, and one array of A records
  /// of 92 bytes.
  struct AnimState {
    AnimState(std::uint32_t countA, std::uint32_t countB);

    std::uint32_t m_countA;
    std::uint32_t m_countB;
    std::vector<Record80> m_first[2];
    std::vector<Record80> m_second[2];
    std::vector<Record64> m_third[2];
    std::vector<Record64> m_fourth[2];
    std::vector<Record92> m_single;
  };

  /// An entity with the identity of its class's descriptor and no
  /// animation state.
  QySgEntityNode();
  ~QySgEntityNode() override;

  QY_DECLARE_CLASS(QySgEntityNode);

  /// The animation state, or null when the entity has none.
  AnimState* GetAnimState() const { return m_animState.get(); }
  /// Gives the entity a zeroed animation state of these counts.
  AnimState& CreateAnimState(std::uint32_t countA, std::uint32_t countB);

 private:
  std::unique_ptr<AnimState> m_animState;
};

static_assert(sizeof(QySgEntityNode::Record80) == 80 &&
              std::is_trivially_copyable_v<QySgEntityNode::Record80>);
static_assert(sizeof(QySgEntityNode::Record64) == 64 &&
              std::is_trivially_copyable_v<QySgEntityNode::Record64>);
static_assert(sizeof(QySgEntityNode::Record92) == 92 &&
              std::is_trivially_copyable_v<QySgEntityNode::Record92>);
