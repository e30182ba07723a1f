#pragma once
// The definition of a particle force (the base of the force kinds).

#include <cstdint>

#include "engine/core/QyDefTransformNode.h"

class QySgParticleForceBase;

/// The icon texts of the force and attribute-volume classes.
inline constexpr const char* QY_PARTICLE_FORCE_ICON = "Icons/QyParticleForceNode.bmp";

/// What every force kind's definition has: its strength, its falloff with
/// distance (type "Infinite" or "Point", integer power, reach, inverse), the
/// random walk of strength and reach, and its group when it is global.
///
/// Stored form after the transform definition (little-endian, 320 bytes in
/// all), in field order: 268 `Force`, 272 `FalloffType`, 276 `FalloffPower`
/// (signed), 280 `FalloffDistance`, 284 `InverseFalloff`, 288 `Randomise`,
/// 292 `RandomiseForceMin`, 296 `RandomiseForceMax`, 300
/// `RandomiseForceMultipler`, 304 `RandomiseFalloffMin`, 308
/// `RandomiseFalloffMax`, 312 `RandomiseFalloffMultipler`, 316
/// `GlobalAffectorGroupId`. Main thread only.
class QyDefParticleForceBase : public QyDefTransformNode {
 public:
  enum StoredForceOffset : std::uint32_t {
    STORED_FORCE = 268,
    STORED_FALLOFF_TYPE = 272,
    STORED_FALLOFF_POWER = 276,
    STORED_FALLOFF_DISTANCE = 280,
    STORED_INVERSE_FALLOFF = 284,
    STORED_RANDOMISE = 288,
    STORED_RANDOM_FORCE_MIN = 292,
    STORED_RANDOM_FORCE_MAX = 296,
    STORED_RANDOM_FORCE_MUL = 300,
    STORED_RANDOM_FALLOFF_MIN = 304,
    STORED_RANDOM_FALLOFF_MAX = 308,
    STORED_RANDOM_FALLOFF_MUL = 312,
    STORED_GROUP_ID = 316,
    STORED_FORCE_SIZE = 320,
  };

  /// An object with the identity of its class's descriptor.
  QyDefParticleForceBase();

  /// The attributes and the icon texts.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDefParticleForceBase);

  /// No node: the base class has no instances.
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;
  /// The transform part, then the fields above. Refused (false) for a block
  /// shorter than 320 bytes or a refused transform part.
  bool LoadStoredFields() override;

  /// "GlobalAffectorGroupId": the group of the force when it is global.
  std::uint32_t GetGlobalAffectorGroupId() const { return m_uiGlobalAffectorGroupId; }
  void SetGlobalAffectorGroupId(std::uint32_t id) { m_uiGlobalAffectorGroupId = id; }

  float m_fForce = 1.0f;
  /// 0 "Infinite", 1 "Point", other values: no strength.
  std::uint32_t m_uiFalloffType = 1;
  /// The integer power of the falloff curve (stored unsigned, used signed).
  std::int32_t m_iFalloffPower = 1;
  float m_fFalloffDistance = 1.0f;
  std::uint32_t m_uiInverseFalloff = 0;
  std::uint32_t m_uiRandomise = 0;
  float m_fRandomiseForceMin = 0.0f;
  float m_fRandomiseForceMax = 0.0f;
  float m_fRandomiseForceMultipler = 1.0f;
  float m_fRandomiseFalloffMin = 0.0f;
  float m_fRandomiseFalloffMax = 0.0f;
  float m_fRandomiseFalloffMultipler = 1.0f;

 protected:
  /// The instancing every kind shares: `force` set up under `parent`, then
  /// entered (once) in the local forces of its nearest enclosing particle
  /// system, which becomes its owner, or else, when `global` allows, in the
  /// particle manager's global forces.
  void InitForceInstance(QySgParticleForceBase* force, std::uint32_t uid, const char* name, QySgNode* parent,
                         bool global = true);

 private:
  std::uint32_t m_uiGlobalAffectorGroupId = 0;
};
