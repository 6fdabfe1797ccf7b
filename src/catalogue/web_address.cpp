/*
 * Judges an address by its scheme and the byte after it, without parsing the host.
 */
#include "catalogue/web_address.h"

#include "platform/ascii_text.h"

#include <algorithm>
#include <cstring>

namespace orvenda {

bool IsWebAddress(const std::string& url) {
    if (HasControlByte(url) || url.find(' ') != std::string::npos)
        return false;
    const std::string lower = AsciiLower(url);
    for (const char* scheme : {"http://", "https://"}) {
        const std::size_t n = std::strlen(scheme);
        if (lower.rfind(scheme, 0) == 0 && lower.size() > n && lower[n] != '/')
            return true;
    }
    return false;
}

} // namespace orvenda
