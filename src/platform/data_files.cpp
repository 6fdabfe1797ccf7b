/*
 * Builds the paths of the data folder's files by joining strings, without touching the disk.
 */
#include "platform/data_files.h"

namespace orvenda {

namespace {
// No separator is added after dataFolder, so it must end in one: "d/", layout 2 and slot 3 give
// "d/2/3" plus ext.
std::string SlotFile(const std::string& dataFolder, int layout, int slot, const char* ext) {
    return dataFolder + std::to_string(layout) + "/" + std::to_string(slot) + ext;
}
} // namespace

std::string SettingsFilePath(const std::string& dataFolder) {
    return dataFolder + kSettingsFileName;
}

std::string ReadyBitmapPath(const std::string& dataFolder) {
    return dataFolder + kReadyBitmapName;
}

std::string SlotPictureFile(const std::string& dataFolder, int layout, int slot) {
    return SlotFile(dataFolder, layout, slot, kPictureExtension);
}

std::string SlotTempFile(const std::string& dataFolder, int layout, int slot) {
    return SlotFile(dataFolder, layout, slot, kDownloadExtension);
}

} // namespace orvenda
