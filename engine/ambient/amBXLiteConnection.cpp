// The connection of the ambient-device layer to the runtime.

#include <mutex>

#include "engine/ambient/amBXLite.h"

namespace {

// Serialises connecting and disconnecting (the reference count and the
// runtime's start and stop).
std::mutex g_connectLock;

// Zeroing the handle lets the failure paths and amBXL_Shutdown call this for objects that were
// never obtained: a 0 handle makes no runtime call.
void ReleaseObject(platform::AmbientObject& object) {
  if (object) amBXL_Runtime().Release(object);
  object = 0;
}

}  // namespace

// Only a Ready answer sets runtimeStarted, and amBXL_StopComThread stops nothing without it, so
// each Stop is paired with a successful start.
std::uint32_t amBXL_StartComThread() {
  amBXL_State& state = amBXL_GlobalState();
  switch (amBXL_Runtime().Start()) {
    case platform::AmbientStart::Ready:
      state.runtimeStarted = true;
      return AMBXL_OK;
    case platform::AmbientStart::NotInstalled:
      return AMBXL_NOT_INSTALLED;
    case platform::AmbientStart::OutOfMemory:
      return AMBXL_NO_RESOURCES;
    case platform::AmbientStart::Failed:
      break;
  }
  return AMBXL_OTHER_FAILURE;
}

void amBXL_StopComThread() {
  amBXL_State& state = amBXL_GlobalState();
  if (!state.runtimeStarted) return;
  amBXL_Runtime().Stop();
  state.runtimeStarted = false;
}

// Takes one reference on the runtime. The first starts it, later ones only repeat Enter. Once
// Enter was called, *engine holds what it gave even if the result is an error, so the caller has
// to release a non-zero engine after a failure too.
std::uint32_t amBXL_Connect(platform::AmbientObject* engine, std::uint32_t* version) {
  if (!engine) return AMBXL_NO_OUT_ARGUMENT;
  *engine = 0;
  if (version) *version = 0;
  std::lock_guard<std::mutex> hold(g_connectLock);
  amBXL_State& state = amBXL_GlobalState();
  if (state.refCount == 0) {
    const std::uint32_t started = amBXL_StartComThread();
    if (started != AMBXL_OK) return started;
  }
  std::uint32_t result = AMBXL_ENTRY_FAILED;
  const platform::AmbientEntry entry = amBXL_Runtime().Enter(AMBXL_ENTRY_VERSION, version);
  if (entry.called) {
    *engine = entry.engine;
    state.hasUnload = entry.hasUnload;
    result = entry.result;
    if (result == AMBXL_OK) ++state.refCount;
  }
  // A failed entry stops the runtime only when nobody else holds a reference; with refCount at 1
  // it keeps running for the earlier connection.
  if (result != AMBXL_OK && state.refCount == 0) amBXL_StopComThread();
  return result;
}

void amBXL_Disconnect() {
  std::lock_guard<std::mutex> hold(g_connectLock);
  amBXL_State& state = amBXL_GlobalState();
  // An unmatched call at 0 ends here; the decrement would otherwise wrap to 0xFFFFFFFF.
  if (state.refCount == 0 || state.refCount == 0xFFFFFFFFu) return;
  if (--state.refCount != 0) return;
  // Unload needs the runtime still started, so it comes before the stop.
  if (state.hasUnload) amBXL_Runtime().Unload();
  amBXL_StopComThread();
  state.hasUnload = false;
}

std::uint32_t amBXL_Init() {
  amBXL_State& state = amBXL_GlobalState();
  platform::AmbientRuntime& runtime = amBXL_Runtime();
  if (amBXL_Connect(&state.engine, nullptr) != AMBXL_OK) {
    ReleaseObject(state.engine);
    amBXL_Disconnect();
    return 0;
  }
  if (runtime.CreateClient(state.engine, &state.client, AMBXL_CLIENT_NAME, AMBXL_VERSION_TEXT,
                           AMBXL_TIMEOUT) != AMBXL_OK) {
    ReleaseObject(state.client);
    ReleaseObject(state.engine);
    amBXL_Disconnect();
    return 0;
  }
  // A connection kept from an earlier call is released before its handle is passed as the out
  // argument.
  ReleaseObject(state.connection);
  if (runtime.CreateConnection(state.client, &state.connection, AMBXL_TIMEOUT) != AMBXL_OK) {
    ReleaseObject(state.connection);
    ReleaseObject(state.client);
    ReleaseObject(state.engine);
    amBXL_Disconnect();
    return 0;
  }
  amBXL_GetCategories();
  // Camera at the origin, looking along +z with +y up.
  amBXL_SetCamera(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f);
  return 1;
}

// Releases in reverse order of creation, and before amBXL_Disconnect, which may stop the runtime.
// Documents are left to their holders.
std::uint32_t amBXL_Shutdown() {
  amBXL_State& state = amBXL_GlobalState();
  ReleaseObject(state.connection);
  ReleaseObject(state.client);
  ReleaseObject(state.engine);
  amBXL_Disconnect();
  amBXL_FreeObjectRecords();
  state.categories.clear();
  return 1;
}
