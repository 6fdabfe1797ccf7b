#pragma once

#include <cstdint>
#include <string>

namespace orvenda {

// File names of the picture cache under the data folder: slot k of layout L is "L/k.jpg",
// and its download writes "L/k.tmp" first.
std::string SlotPictureFile(const std::string& dataFolder, int layout, int slot);
std::string SlotTempFile(const std::string& dataFolder, int layout, int slot);

// Size of a file in bytes (low 32 bits), or -1 when it cannot be opened or a download worker
// still holds it.
std::int32_t PictureFileSize(const std::string& path);

// True unless some cached picture of the layout is missing or empty. A picture that exists
// but cannot be opened counts as present. Any layout other than 1, 4 or 9 gives true.
bool AllPicturesPresent(const std::string& dataFolder, int layout);

} // namespace orvenda
