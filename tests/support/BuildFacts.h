#pragma once
// What a test needs to know about how the test program itself was built.

/// True when this program carries line information (built with -g): a
/// function's address resolves to its source file and line. Reports that name
/// file and line can be checked only then.
bool BuildHasLineInformation();

/// The reason given when a test skips for want of line information.
inline constexpr const char* kNoLineInformation =
    "this build has no debug information (built without -g), so addresses cannot be turned into file and "
    "line; configure with CMAKE_BUILD_TYPE=RelWithDebInfo or Debug to run it";
