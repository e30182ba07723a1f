#pragma once
// The bird handler.

/// The bird handler: it makes the birds' decisions from their typed logic objects. Owned by the game logic
/// and made afresh for every game. Main thread only.
class ZORAIBirdHandler {
 public:
  ZORAIBirdHandler() = default;
  virtual ~ZORAIBirdHandler() = default;
  ZORAIBirdHandler(const ZORAIBirdHandler&) = delete;
  ZORAIBirdHandler& operator=(const ZORAIBirdHandler&) = delete;
};
