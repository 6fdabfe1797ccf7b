#include "engine/picture_validators.h"

#include "platform/ascii_text.h"

#include "platform/data_files.h"
#include "platform/file_io.h"

#include <filesystem>
#include <sstream>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

namespace orvenda {

namespace {

// Longer than any entity tag or HTTP date seen in the wild; a longer value is not sent back.
constexpr std::size_t kLongestValue = 1024;

// Whether text fits on one line, of a request's head or of the file.
bool OneLine(const std::string& text) {
    return !HasControlByte(text);
}

// Whether a value can go back on a header line as it is.
bool Sendable(const std::string& value) {
    return value.size() <= kLongestValue && OneLine(value);
}

std::string SendableOrNothing(const std::optional<std::string>& value) {
    return value && Sendable(*value) ? *value : std::string();
}

// Which file a picture is on disk: a picture renamed over it, rewritten or touched differs.
std::string IdentityOf(const std::string& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    std::ostringstream s;
    s << st.st_dev << ' ' << st.st_ino << ' ' << st.st_size << ' ' << st.st_mtim.tv_sec << '.'
      << st.st_mtim.tv_nsec << ' ' << st.st_ctim.tv_sec << '.' << st.st_ctim.tv_nsec;
    return s.str();
}

// The file's lines: "url ...", "picture ...", "etag ...", "last-modified ...".
std::string ValidatorsFileText(const std::string& url, const std::string& identity,
                               const PictureValidators& v) {
    std::string text = "url " + url + "\npicture " + identity + "\n";
    if (!v.etag.empty())
        text += "etag " + v.etag + "\n";
    if (!v.lastModified.empty())
        text += "last-modified " + v.lastModified + "\n";
    return text;
}

// Empty for anything but a small regular file: a FIFO in its place must not wait for a writer,
// and is replaced when the validators are next kept.
std::string ReadSmallFile(const std::string& file) {
    return ReadRegularFile(file, 64 * 1024).text.value_or(std::string());
}

} // namespace

PictureValidators ValidatorsOf(const ResponseHeaders& headers) {
    return {SendableOrNothing(headers.Value("ETag")),
            SendableOrNothing(headers.Value("Last-Modified"))};
}

std::vector<std::string> ConditionalRequestHeaders(const PictureValidators& validators) {
    std::vector<std::string> lines;
    if (!validators.etag.empty() && Sendable(validators.etag))
        lines.push_back("If-None-Match: " + validators.etag);
    if (!validators.lastModified.empty() && Sendable(validators.lastModified))
        lines.push_back("If-Modified-Since: " + validators.lastModified);
    return lines;
}

PictureValidators RenewedBy(const PictureValidators& sent, const PictureValidators& answer) {
    return {answer.etag.empty() ? sent.etag : answer.etag,
            answer.lastModified.empty() ? sent.lastModified : answer.lastModified};
}

std::string ValidatorsFileOf(const std::string& picture) {
    return std::filesystem::path(picture).replace_extension(kValidatorsExtension).string();
}

PictureValidators KeptValidators(const std::string& picture, const std::string& url) {
    const std::string identity = IdentityOf(picture);
    if (identity.empty() || url.empty())
        return {};
    std::istringstream lines(ReadSmallFile(ValidatorsFileOf(picture)));
    PictureValidators v;
    bool sameUrl = false, samePicture = false;
    for (std::string line; std::getline(lines, line);) {
        const auto blank = line.find(' ');
        if (blank == std::string::npos)
            continue;
        const std::string key = line.substr(0, blank), value = line.substr(blank + 1);
        if (key == "url")
            sameUrl = value == url;
        else if (key == "picture")
            samePicture = value == identity;
        else if (key == "etag")
            v.etag = value;
        else if (key == "last-modified")
            v.lastModified = value;
    }
    return sameUrl && samePicture ? v : PictureValidators{};
}

bool KeepValidators(const std::string& picture, const std::string& url,
                    const PictureValidators& validators) {
    const std::string identity = IdentityOf(picture);
    // An address that could not be read back as one line is not kept: the picture is then
    // fetched in full, as one without validators.
    if (validators.Empty() || identity.empty() || url.empty() || !OneLine(url) ||
        !Sendable(validators.etag) || !Sendable(validators.lastModified)) {
        ForgetValidators(picture);
        return validators.Empty();
    }
    const std::string file = ValidatorsFileOf(picture);
    const std::string text = ValidatorsFileText(url, identity, validators);
    if (ReadSmallFile(file) == text)
        return true;
    try {
        ReplaceFile(file, text);
        return true;
    } catch (const std::system_error&) {
        ForgetValidators(picture);
        return false;
    }
}

void ForgetValidators(const std::string& picture) {
    ::unlink(ValidatorsFileOf(picture).c_str());
}

} // namespace orvenda
