// Reading any text as the user's webcams.ini: it never fails, every address the catalogue then
// holds is an http or https one, and every camera stands within range or nowhere.
#include "catalogue/webcam_addresses.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const orvenda::WebcamCatalogue shipped = orvenda::WebcamCatalogue::Shipped();
    orvenda::WebcamCatalogue catalogue = shipped;
    orvenda::ApplyUserWebcams(catalogue, std::string(reinterpret_cast<const char*>(data), size));
    for (const orvenda::WebcamRecord& row : catalogue.Rows()) {
        if (row.Index < 0 || row.Index > orvenda::kMaxWebcamRow || row.Name.empty() ||
            row.Country.empty())
            std::abort();
        if (row.Latitude.has_value() != row.Longitude.has_value())
            std::abort();
        if (row.Latitude && !(*row.Latitude >= -90 && *row.Latitude <= 90 &&
                              *row.Longitude >= -180 && *row.Longitude <= 180))
            std::abort();
        std::string url = row.PictureUrl;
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
