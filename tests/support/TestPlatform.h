#pragma once
// The platform tests run on.

#include "platform/headless/HeadlessPlatform.h"

/// The headless backend: deterministic, scriptable, and it records what the
/// program asked of it. Tests outside platform/ name it by this alias, so
/// that only platform/ and tests/support name a backend.
using TestPlatform = platform::HeadlessPlatform;
