#include "platform/picture_cache.h"

#include "platform/data_files.h"
#include "platform/file_lock.h"

#include <filesystem>

namespace orvenda {

std::int32_t PictureFileSize(const std::string& path) {
    const std::int64_t size = SizeIfNotHeld(path);
    return size < 0 ? -1 : static_cast<std::int32_t>(static_cast<std::uint32_t>(size));
}

bool AllPicturesPresent(const std::string& dataFolder, int layout) {
    bool present = true;
    for (int slot = 1; slot <= SlotCountOf(layout); ++slot) {
        const std::string file = SlotPictureFile(dataFolder, layout, slot);
        std::error_code ec;
        if (!std::filesystem::exists(file, ec) || PictureFileSize(file) == 0)
            present = false;
    }
    return present;
}

} // namespace orvenda
