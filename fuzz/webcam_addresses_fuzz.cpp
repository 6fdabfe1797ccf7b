// Reading any text as the user's webcams.ini: it never fails, and every address it takes is an
// http or https one.
#include "catalogue/webcam_addresses.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    orvenda::WebcamAddresses addresses;
    addresses.Apply(std::string(reinterpret_cast<const char*>(data), size));
    for (int i = -1; i <= orvenda::WebcamCount; ++i) {
        std::string url = addresses.Of(i).PictureUrl;
        for (char& c : url) {
            if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f)
                std::abort(); // would reach the request line
            c = char(std::tolower(static_cast<unsigned char>(c)));
        }
        if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0)
            std::abort();
    }
    return 0;
}
