// Reading any header lines of an answer, as a server may send them: the validators taken from
// them can always go back on a request line whole, and the lifetime is never negative.
#include "engine/freshness.h"
#include "engine/picture_validators.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    orvenda::ResponseHeaders headers;
    for (std::size_t from = 0; from <= text.size();) {
        const auto end = text.find('\n', from);
        headers.AddLine(text.substr(from, end == std::string_view::npos ? end : end + 1 - from));
        if (end == std::string_view::npos)
            break;
        from = end + 1;
    }
    const orvenda::PictureValidators validators = orvenda::ValidatorsOf(headers);
    for (const std::string& line : orvenda::ConditionalRequestHeaders(validators))
        for (const char c : line)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
                std::abort(); // would end the request's line
    const std::int64_t lifetime = orvenda::FreshnessLifetimeSeconds(headers, 1797328800);
    if (lifetime < 0 || orvenda::LeaveAloneMs(lifetime, 600'000) > 6'000'000u)
        std::abort();
    return 0;
}
