#pragma once
// The platform tests run on.

#include "platform/headless/HeadlessAmbientRuntime.h"
#include "platform/headless/HeadlessGpuDevice.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/headless/HeadlessServices.h"
#include "platform/headless/HeadlessSettingsStore.h"
#include "platform/headless/ManualClock.h"
#include "platform/headless/NullSoundOutput.h"

/// The headless backend: deterministic, scriptable, and it records what the
/// program asked of it. Tests, fuzz targets and benchmarks outside platform/
/// name it by these aliases, so that only platform/ and tests/support name a
/// backend (tools/check-layers holds to it).
using TestPlatform = platform::HeadlessPlatform;
/// What a `TestPlatform` is made with (screen, echo, whether it keeps records).
using TestPlatformOptions = platform::HeadlessOptions;
/// The recording graphics device: no GPU, every texture and buffer in memory.
using TestGpuDevice = platform::HeadlessGpuDevice;
/// The debug output that keeps every line written.
using TestDebugOutput = platform::HeadlessDebugOutput;
/// The desktop opener that records the files and addresses it was given.
using TestDesktopFiles = platform::HeadlessDesktopFiles;
/// The settings store that keeps its document in memory.
using TestSettingsStore = platform::HeadlessSettingsStore;
/// The sound output that mixes onto a null sink with a virtual clock.
using TestSoundOutput = platform::NullSoundOutput;
/// The recording ambient-device runtime ("not installed" until scripted).
using TestAmbientRuntime = platform::HeadlessAmbientRuntime;
