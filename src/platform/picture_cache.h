#pragma once

#include "platform/data_files.h"

#include <cstdint>
#include <string>

namespace orvenda {

// Size of a file in bytes (low 32 bits), or -1 when it cannot be opened or a download worker
// still holds it.
std::int32_t PictureFileSize(const std::string& path);

// True unless some cached picture of the layout is missing or empty. A picture that exists
// but cannot be opened counts as present. Any layout other than 1, 4 or 9 gives true.
bool AllPicturesPresent(const std::string& dataFolder, int layout);

// Puts a finished download in place of the cached picture: when both hold the same bytes the
// download is removed and the cached picture kept as it is (its inode and times too), else the
// download is renamed over it. True when the cached picture now holds the downloaded bytes.
bool KeepOrReplaceCachedPicture(const std::string& download, const std::string& cached);

} // namespace orvenda
