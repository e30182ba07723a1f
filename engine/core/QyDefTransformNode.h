#pragma once
// The definition of a positioned node: the matrix, animator channel and
// face-camera setting each instance starts with.

#include <cstdint>

#include "engine/common/QyMatrix44.h"
#include "engine/core/QyDefNode.h"

class QySgTransformNode;

/// A transform definition. The `CreateInstance` of each transform definition
/// class runs `InitInstanceTransform` on its new instance; the class itself
/// makes no instances.
///
/// Stored form after the definition part (little-endian, 268 bytes in all):
///
/// | offset | size | content                                         |
/// |--------|------|-------------------------------------------------|
/// | 184    | 4    | transform word (used by derived definitions)    |
/// | 188    | 64   | `m_LocalToWorld`, 16 floats, row by row         |
/// | 252    | 4    | `m_iAnimatorControlChannelIndex`, signed        |
/// | 256    | 4    | second word                                     |
/// | 260    | 4    | "FaceCamera"                                    |
/// | 264    | 4    | a word nothing reads                            |
///
/// Main thread only.
class QyDefTransformNode : public QyDefNode {
 public:
  enum StoredTransformOffset : std::uint32_t {
    STORED_TRANSFORM_WORD = 184,
    STORED_MATRIX = 188,
    STORED_CHANNEL = 252,
    STORED_SECOND_WORD = 256,
    STORED_FACE_CAMERA = 260,
    STORED_LAST_WORD = 264,
    /// Size of the transform definition's stored form.
    STORED_TRANSFORM_SIZE = 268,
  };

  /// The definition constructor, then an identity matrix, channel -1 and the
  /// other words 0.
  QyDefTransformNode();

  /// Declares `m_LocalToWorld`, its 16 floats ("xi" ... "ww"),
  /// `m_iAnimatorControlChannelIndex` and "FaceCamera".
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDefTransformNode);

  QyDefTransformNode* GetTransformDef() override { return this; }
  const QyMatrix44* GetDefMatrix() const override { return &m_LocalToWorld; }
  /// The definition part, then the transform part (table above). Refused
  /// (false, nothing changed) when the block is shorter than 268 bytes or the
  /// definition part is refused.
  bool LoadStoredFields() override;

  /// Sets up a new transform instance:
  /// 1. its local matrix and its world matrix (both marked for writing) take
  ///    the definition's matrix;
  /// 2. `CommitTransform` (the saved local matrix) and `SyncWorldMatrix`;
  /// 3. without an animator link it takes the animation manager's current
  ///    animator, if any;
  /// 4. its channel = `channel`; its face-camera setting = "FaceCamera".
  void InitInstanceTransform(QySgTransformNode* instance, std::int32_t channel);

  const QyMatrix44& GetMatrix() const { return m_LocalToWorld; }
  void SetMatrix(const QyMatrix44& matrix) { m_LocalToWorld = matrix; }
  std::int32_t GetChannelIndex() const { return m_iAnimatorControlChannelIndex; }
  void SetChannelIndex(std::int32_t channel) { m_iAnimatorControlChannelIndex = channel; }
  std::uint32_t GetFaceCamera() const { return m_uiFaceCamera; }
  void SetFaceCamera(std::uint32_t setting) { m_uiFaceCamera = setting; }
  /// The transform word and the second word, kept for derived definitions.
  std::uint32_t GetTransformWord() const { return m_uiTransformWord; }
  void SetTransformWord(std::uint32_t word) { m_uiTransformWord = word; }
  std::uint32_t GetSecondWord() const { return m_uiSecondWord; }
  void SetSecondWord(std::uint32_t word) { m_uiSecondWord = word; }

 private:
  std::uint32_t m_uiTransformWord = 0;
  QyMatrix44 m_LocalToWorld;
  std::int32_t m_iAnimatorControlChannelIndex = -1;
  std::uint32_t m_uiSecondWord = 0;
  std::uint32_t m_uiFaceCamera = 0;
  std::uint32_t m_uiLastWord = 0;
};
