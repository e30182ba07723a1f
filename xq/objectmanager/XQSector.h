#pragma once
// A sector of a set: a piece of the set's own geometry.

#include <cstdint>

#include "xq/objectmanager/XQObject.h"

/// A sector of the loaded set (type 3). Unlike other placed objects it owns
/// its model and its collision model: replacing or removing either deletes
/// the old one, and so does the sector's destruction. Its record is its index
/// in the set's sector list.
class XQSector : public XQObject {
 public:
  XQSector() { m_type = 3; }
  ~XQSector() override;

  /// Replaces (and deletes) the model the sector had.
  void SetModel(XQModel* model) override;
  /// Forgets and deletes the model; 0.
  int RemoveModel() override;
  /// Replaces (and deletes) the collision model the sector had.
  void SetCollisionModel(XQCollisionModel* model) override;
  void RemoveCollisionModel() override;

  /// The sector's record in the set's sector list, -1 until assigned.
  std::int32_t GetSectorRecord() const { return m_sectorRecord; }
  void SetSectorRecord(std::int32_t record) { m_sectorRecord = record; }

 private:
  std::int32_t m_sectorRecord = -1;
};
