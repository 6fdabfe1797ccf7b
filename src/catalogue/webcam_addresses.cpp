#include "catalogue/webcam_addresses.h"

#include "platform/file_io.h"
#include "platform/terminal_text.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <sstream>

namespace orvenda {

namespace {

std::string Trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// "http://" or "https://" (any letter case) followed by a host, with no blank or control
// character anywhere: those have no place in an address and would reach the request line.
bool IsWebAddress(const std::string& url) {
    if (std::any_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; }))
        return false;
    const std::string lower = Lower(url);
    for (const char* scheme : {"http://", "https://"}) {
        const std::size_t n = std::strlen(scheme);
        if (lower.rfind(scheme, 0) == 0 && lower.size() > n && lower[n] != '/')
            return true;
    }
    return false;
}

// The row of a section name, or -1.
int RowOf(const std::string& name) {
    if (name.empty() || name.size() > 3 ||
        !std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isdigit(c); }))
        return -1;
    const int index = std::stoi(name);
    return index < WebcamCount ? index : -1;
}

} // namespace

const WebcamAddresses& TableWebcamAddresses() {
    static const WebcamAddresses addresses;
    return addresses;
}

WebcamAddresses::WebcamAddresses() {
    for (int i = 0; i < WebcamCount; ++i)
        rows_[std::size_t(i)] = {WebcamTable()[i].PictureUrl, WebcamTable()[i].RefererUrl};
}

const WebcamAddress& WebcamAddresses::Of(int index) const {
    return rows_[std::size_t(index >= 0 && index < WebcamCount ? index : 0)];
}

std::vector<std::string> WebcamAddresses::Apply(const std::string& iniText) {
    std::vector<std::string> warnings;
    std::istringstream in(iniText);
    std::string raw;
    int lineNumber = 0;
    int row = -1;
    bool inBadSection = false;
    int skipped = 0;
    auto warn = [&](const std::string& why) {
        if (++skipped <= kMaxWarnings)
            warnings.push_back("line " + std::to_string(lineNumber) +
                               " skipped: " + EscapedForTerminal(why));
    };
    while (std::getline(in, raw)) {
        ++lineNumber;
        const std::string line = Trimmed(raw);
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line.front() == '[') {
            const std::string name =
                line.back() == ']' ? Trimmed(line.substr(1, line.size() - 2)) : std::string();
            row = RowOf(name);
            inBadSection = row < 0;
            if (inBadSection)
                warn("\"" + line + "\" is not a webcam index from 0 to " +
                     std::to_string(WebcamCount - 1));
            continue;
        }
        if (inBadSection)
            continue; // its header was reported already
        const auto equals = line.find('=');
        if (row < 0 || equals == std::string::npos) {
            warn("\"" + line + "\" is not \"PictureUrl=\" or \"Referer=\" in a [<index>] section");
            continue;
        }
        const std::string key = Lower(Trimmed(line.substr(0, equals)));
        const std::string value = Trimmed(line.substr(equals + 1));
        if (key != "pictureurl" && key != "referer") {
            warn("unknown key \"" + Trimmed(line.substr(0, equals)) + "\"");
            continue;
        }
        const bool noReferer = key == "referer" && value.empty();
        if (!noReferer && !IsWebAddress(value)) {
            warn("\"" + value + "\" is not an http or https address");
            continue;
        }
        WebcamAddress& address = rows_[std::size_t(row)];
        (key == "pictureurl" ? address.PictureUrl : address.RefererUrl) = value;
    }
    if (skipped > kMaxWarnings)
        warnings.push_back("and " + std::to_string(skipped - kMaxWarnings) + " more lines skipped");
    return warnings;
}

std::vector<std::string> WebcamAddresses::ApplyFile(const std::string& file) {
    const FileText read = ReadRegularFile(file, kMaxFileSize);
    switch (read.refusal) {
    case FileRefusal::None:
        return Apply(*read.text);
    case FileRefusal::Missing:
        return {};
    case FileRefusal::TooLarge:
        return {"the file is larger than " + std::to_string(kMaxFileSize / 1024 / 1024) +
                " MB, which no list of addresses is; it is not read"};
    case FileRefusal::NotAFile:
    case FileRefusal::Unreadable:
        break;
    }
    return {"the file " + read.problem + "; it is not read"};
}

} // namespace orvenda
