/*
 * Describes the matrix to the save system as four pairs of a vector and a float, in a list built
 * on first use.
 */
#include "xq/maths/XQMatrix4s.h"

#include "xq/util/XQSaveItemsT.h"

XQSaveItems& XQMatrix4s::GetSaveItems() {
  using Items = XQSaveItemsT<XQMatrix4s>;
  using Vector = Items::TypeObj<XQVector3>;
  using Float = Items::TypeT<float>;
  static Items items(nullptr, "XQMatrix4s");
  // The static list outlives the call, so filling it only while empty keeps later calls from
  // adding the fields twice.
  if (!items.HasItems()) {
    items.AddSingleItem<Vector>(&XQMatrix4s::right, "right", -1);
    items.AddSingleItem<Float>(&XQMatrix4s::rightw, "rightw", -1);
    items.AddSingleItem<Vector>(&XQMatrix4s::up, "up", -1);
    items.AddSingleItem<Float>(&XQMatrix4s::upw, "upw", -1);
    items.AddSingleItem<Vector>(&XQMatrix4s::at, "at", -1);
    items.AddSingleItem<Float>(&XQMatrix4s::atw, "atw", -1);
    items.AddSingleItem<Vector>(&XQMatrix4s::pos, "pos", -1);
    items.AddSingleItem<Float>(&XQMatrix4s::posw, "posw", -1);
  }
  return items;
}
