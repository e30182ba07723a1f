/*
 * Makes the polygonal unit together with the empty model it owns.
 */
#include "xq/collision/XQCollisionUnitPolygonalQyDynamic.h"

#include "xq/objectmanager/XQModelQy.h"
#include "xq/util/XQFatalError.h"

XQCollisionUnitPolygonalQyDynamic::XQCollisionUnitPolygonalQyDynamic()
    : m_model(std::make_unique<XQModelQy>()) {
  m_kind = 4;
  XQ_ASSERT(m_model);
}

// Defined here because deleting the model needs the complete XQModelQy, which the header only
// forward-declares.
XQCollisionUnitPolygonalQyDynamic::~XQCollisionUnitPolygonalQyDynamic() = default;
