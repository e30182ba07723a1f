/*
 * Stands in for the ambient runtime where there is none: starting it reports NotInstalled, and the
 * other operations do nothing or fail. The failing calls return 0, which differs from the success
 * code 1000, and set any object they were asked for to 0, so a caller is not left with an unset
 * handle.
 */
#include "platform/AmbientRuntime.h"

namespace platform {

namespace {

class NoAmbientRuntime final : public AmbientRuntime {
 public:
  AmbientStart Start() override { return AmbientStart::NotInstalled; }
  void Stop() override {}
  // The default answer has called false and no engine.
  AmbientEntry Enter(std::uint32_t /*version*/, std::uint32_t* /*runtimeVersion*/) override { return {}; }
  std::uint32_t CreateClient(AmbientObject /*engine*/, AmbientObject* client, const char* /*name*/,
                             const char* /*version*/, std::uint32_t /*timeoutMs*/) override {
    if (client) *client = 0;
    return 0;
  }
  std::uint32_t CreateConnection(AmbientObject /*client*/, AmbientObject* connection,
                                 std::uint32_t /*timeoutMs*/) override {
    if (connection) *connection = 0;
    return 0;
  }
  std::uint32_t Send(AmbientObject /*connection*/, const char* /*text*/, std::uint32_t /*length*/,
                     std::uint32_t /*timeoutMs*/) override {
    return 0;
  }
  void Release(AmbientObject /*object*/) override {}
  void Unload() override {}
};

}  // namespace

AmbientRuntime& NotInstalledAmbientRuntime() {
  // Made on the first call and shared by all callers, who must not delete it.
  static NoAmbientRuntime runtime;
  return runtime;
}

}  // namespace platform
