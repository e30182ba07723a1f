#pragma once
// The ambient-device runtime: the service that drives coloured lights, fans
// and rumblers placed around the screen, reached through documents.

#include <cstdint>

namespace platform {

/// An object the runtime handed out (its engine, a client or a connection);
/// 0 is none.
using AmbientObject = std::uint32_t;

/// How starting the runtime went.
enum class AmbientStart {
  Ready,         ///< the runtime runs and its entry object can be called
  NotInstalled,  ///< no runtime on this machine, or not the interface asked for
  OutOfMemory,   ///< it could not be given its resources
  Failed,        ///< any other failure
};

/// What the runtime's entry call answered.
struct AmbientEntry {
  /// False when the call itself failed (no result record was filled).
  bool called = false;
  /// The runtime's result code (1000 is success).
  std::uint32_t result = 0;
  /// The engine object, possibly given even with a failing result.
  AmbientObject engine = 0;
  /// True when the runtime gave a function to call before it is unloaded.
  bool hasUnload = false;
};

/// The ambient-device runtime as the program uses it. Every operation is
/// called from the main thread; none starts a thread. The runtime's own
/// operations answer 1000 for success and anything else for failure.
class AmbientRuntime {
 public:
  virtual ~AmbientRuntime() = default;

  /// Starts the runtime (its entry object is made).
  virtual AmbientStart Start() = 0;
  /// Stops it again (its entry object is released).
  virtual void Stop() = 0;
  /// The entry call asking for `version`; the runtime's own version goes to
  /// `runtimeVersion` when given.
  virtual AmbientEntry Enter(std::uint32_t version, std::uint32_t* runtimeVersion) = 0;
  /// Makes a client of the engine object under a name and version.
  virtual std::uint32_t CreateClient(AmbientObject engine, AmbientObject* client, const char* name,
                                     const char* version, std::uint32_t timeoutMs) = 0;
  /// Makes a connection of the client.
  virtual std::uint32_t CreateConnection(AmbientObject client, AmbientObject* connection,
                                         std::uint32_t timeoutMs) = 0;
  /// Hands a document of `length` bytes to the runtime over a connection.
  virtual std::uint32_t Send(AmbientObject connection, const char* text, std::uint32_t length,
                             std::uint32_t timeoutMs) = 0;
  /// Releases an engine, client or connection object; it needs no further call.
  virtual void Release(AmbientObject object) = 0;
  /// The unload function the entry call gave: the runtime may go afterwards.
  virtual void Unload() = 0;
};

/// The runtime of a machine where none is installed: Start answers
/// NotInstalled, and nothing else is ever reached. Shared, stateless.
AmbientRuntime& NotInstalledAmbientRuntime();

}  // namespace platform
