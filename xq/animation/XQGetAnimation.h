#pragma once
// The animation of a file, from the platform's animation manager.

class XQAnimation;

/// The animation of the file, loaded on demand when it is not cached; null
/// without a platform or animation manager, or when it cannot be loaded.
XQAnimation* XQGetAnimation(const char* file);
