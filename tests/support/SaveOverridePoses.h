#pragma once
// Saved games whose header names override poses.

#include <cstdint>
#include <string>
#include <vector>

/// `image` (a save the writer made) with the header keys of one override
/// pose, "object_names" [`objectName`] and "override_poses" [`pose`], added
/// to the header block of its "NDS_SAVE" chunk: a save that names an object
/// the restoring set may lack, or one that is no actor. The image unchanged
/// when it has no such chunk or header block.
std::vector<std::uint8_t> SaveWithOverridePose(const std::vector<std::uint8_t>& image,
                                               const std::string& objectName, const std::string& pose);
