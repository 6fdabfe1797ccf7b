/*
 * Ties a cached picture to the address it came from through a one-line note beside it, named by
 * swapping the picture's extension. A note counts only when its final newline is there, and that
 * newline is stripped before the address is returned. The writer consults the same reader first,
 * so an address already noted costs no write.
 */
#include "engine/cached_camera.h"

#include "engine/picture_validators.h"
#include "platform/data_files.h"
#include "platform/file_io.h"

#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace orvenda {

namespace {

std::string NoteFileOf(const std::string& picture) {
    return std::filesystem::path(picture).replace_extension(kCameraExtension).string();
}

// An address is one line; anything longer than this is no note of ours.
constexpr std::int64_t kLongestNote = 8192;

} // namespace

std::optional<std::string> CachedPictureSource(const std::string& picture) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(picture, ec))
        return std::nullopt;
    const FileText note = ReadRegularFile(NoteFileOf(picture), kLongestNote);
    if (!note.text || note.text->empty() || note.text->back() != '\n')
        return std::nullopt;
    return note.text->substr(0, note.text->size() - 1);
}

void NoteCachedPictureSource(const std::string& picture, const std::string& url) {
    // With the picture missing this reads nullopt, which equals no url, so the note is written
    // anyway.
    if (CachedPictureSource(picture) == url)
        return;
    const std::string note = NoteFileOf(picture);
    // An address containing a newline would break the one-line format, so the old note goes too
    // rather than vouch for a different address.
    if (url.find('\n') != std::string::npos) {
        ::unlink(note.c_str());
        return;
    }
    try {
        ReplaceFile(note, url + "\n");
    } catch (const std::system_error&) {
        ::unlink(note.c_str());
    }
}

void DropCachedPicture(const std::string& picture) {
    ::unlink(picture.c_str());
    ForgetValidators(picture);
    ::unlink(NoteFileOf(picture).c_str());
}

} // namespace orvenda
