#pragma once
// One movable box of a box puzzle, placed in the set.

#include <cstdint>
#include <memory>

#include "xq/maths/XQVector3.h"
#include "xq/objectmanager/XQObjectForSets.h"

class XQFrameRW;
class ZORBoxPuzzleInstance;

/// A box of a box puzzle (object type 108), placed through a frame of its
/// own. It owns its model and its collision model (each deleted when
/// replaced and with the box). While an agile character's bone carries it
/// the box is held; the arrived flag is the character's.
class ZORBoxObject : public XQObjectForSets {
 public:
  static constexpr int kType = 108;
  /// The engine flags the box's model carries while it collides.
  static constexpr std::uint32_t kCollidingFlags = 0xc0000;
  /// The group bit of the model's rigid body while the puzzle is enabled.
  static constexpr std::uint32_t kEnabledBodyBit = 0x40000;

  /// A box of `puzzle` (not owned; asserted "puzzleInstance"), with its own
  /// frame ("m_frame").
  explicit ZORBoxObject(ZORBoxPuzzleInstance* puzzleInstance);
  /// Deletes its frame, its model and its collision model.
  ~ZORBoxObject() override;
  ZORBoxObject(const ZORBoxObject&) = delete;
  ZORBoxObject& operator=(const ZORBoxObject&) = delete;

  /// Takes the model (owned), deleting the one it had.
  void SetModel(XQModel* model) override;
  /// Deletes the model; 0.
  int RemoveModel() override;
  /// Takes the collision model (owned), deleting the one it had; the model
  /// carries the flags 0xc0000 exactly while there is a collision model
  /// with collisions enabled.
  void SetCollisionModel(XQCollisionModel* model) override;
  /// Deletes the collision model.
  void RemoveCollisionModel() override;
  /// A box plays no skeletal animation: it is always at its end.
  void PlaySkeletalAnimation(const char* file, bool looped, float startTime, const XQMatrix4* root,
                             int playFlags) override;
  bool UpdateSkeletalAnimationFinished(float dt, float& overrun) override;
  void SetSkeletalStateToAnimationEnd(const char* name) override;

  /// Shows or hides the model, sets or clears the group bit 0x40000 of the
  /// rigid body of the model's entity, and enables or disables collisions.
  void SetEnabled(bool enabled);
  /// The middle of the box: the frame's position plus half its first axis,
  /// half its third axis and 0.5 up. Kept from the last placement, since
  /// volume tests ask it of every box.
  XQVector3 GetCentre() const { return m_centre; }
  /// Places the box (the object's placement), its centre with it.
  void SetLocalTransform(const XQMatrix4& transform, int flag) override;

  ZORBoxPuzzleInstance* GetPuzzle() const { return m_puzzle; }

  /// Set while an agile character holds the box; cleared when it lets go
  /// and when the puzzle places the box.
  bool IsHeld() const { return m_isHeld != 0; }
  void SetHeld(bool held) { m_isHeld = held ? 1 : 0; }
  /// Set by the agile character when it puts the box down.
  bool HasArrived() const { return m_hasArrived != 0; }
  void SetArrived(bool arrived) { m_hasArrived = arrived ? 1 : 0; }

 private:
  ZORBoxPuzzleInstance* m_puzzle;
  std::unique_ptr<XQFrameRW> m_ownFrame;
  std::int32_t m_isHeld = 0;
  std::int32_t m_hasArrived = 0;
  XQVector3 m_centre{0.5f, 0.5f, 0.5f};
};
