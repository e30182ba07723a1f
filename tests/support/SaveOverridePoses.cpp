/*
 * Splices text keys into an existing save by parsing it, editing one chunk's data and building it
 * again, so that chunk's size and the later offsets follow the longer text.
 */
#include "tests/support/SaveOverridePoses.h"

#include <algorithm>
#include <cstddef>

#include "tests/support/SaveImageBuilder.h"

std::vector<std::uint8_t> SaveWithOverridePose(const std::vector<std::uint8_t>& image,
                                               const std::string& objectName, const std::string& pose) {
  SaveImageBuilder builder = SaveImageBuilder::Parse(image);
  std::vector<std::uint8_t>* data = builder.Data("NDS_SAVE");
  if (!data) return image;
  const std::string open = "{header}\r\n";
  const auto at = std::search(data->begin(), data->end(), open.begin(), open.end());
  if (at == data->end()) return image;
  const std::string keys = "\tS[1]:\tobject_names\r\n\t\t[0] = \"" + objectName +
                           "\"\r\n\tS[1]:\toverride_poses\r\n\t\t[0] = \"" + pose + "\"\r\n";
  // Placed straight after the opening line, the new keys come before those already in the block.
  data->insert(at + static_cast<std::ptrdiff_t>(open.size()), keys.begin(), keys.end());
  return builder.Build();
}
