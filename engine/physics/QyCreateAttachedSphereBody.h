#pragma once
// A sphere body that follows a node or one of its animator's bones.

#include <cstdint>

#include "engine/core/QyNodePtr.h"

struct QyMatrix44;
class QySgNode;

/// Makes a sphere rigid body of `radius` through the physics manager, at
/// rest with an identity local matrix and `userValue`, inserts it as the
/// first child of `parent` and makes it follow itself. With `bone` 0 or more
/// and an animator on the parent, it holds that animator and, for a bone
/// below the animator's transform (bone) count, follows that bone. `offset`, when
/// given, becomes its offset matrix. None without a physics manager or a
/// parent.
QyNodePtr QyCreateAttachedSphereBody(QySgNode* parent, float radius, std::uint32_t userValue,
                                     const QyMatrix44* offset, std::int32_t bone);
