#pragma once
// A placed object of the sets level: it has a router.

#include "xq/objectmanager/XQObject.h"

class XQRouter;

/// A placed object with a router (owned).
class XQObjectForSets : public XQObject {
 public:
  XQObjectForSets() = default;
  /// Deletes the router.
  ~XQObjectForSets() override;

  /// The list "XQObjectForSets" (parent "XQObject", 124 bytes): the router's
  /// chunk number ("ROUTER__").
  XQSaveItems& GetSaveItems() override;

  XQRouter* m_router = nullptr;
};
