/*
 * Turns an answer's caching headers into a lifetime in seconds, and that into a span of
 * milliseconds during which a slot is not asked again. The parsers return nullopt for text they
 * cannot use and their callers choose the meaning: a bad max-age gives no lifetime, a bad Age
 * deducts nothing. SlotFreshness keeps one address, tick and lifetime per stored slot and applies
 * the bound when queried, so a changed refresh interval counts at once.
 */
#include "engine/freshness.h"

#include "platform/ascii_text.h"

#include <algorithm>
#include <curl/curl.h>
#include <optional>
#include <string_view>

namespace orvenda {

namespace {

constexpr std::int64_t kForever = std::int64_t{1} << 40; // seconds; far beyond any bound

// A count of seconds as HTTP writes it (digits only, perhaps quoted); none otherwise. Counts
// too large to hold are "forever".
std::optional<std::int64_t> Seconds(std::string_view text) {
    text = AsciiTrimmed(text, " \t");
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        text = text.substr(1, text.size() - 2);
    if (text.empty())
        return std::nullopt;
    std::int64_t n = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        // Capping at each digit keeps n * 10 + 9 near 1.1e13, so no run of digits can overflow.
        n = std::min(kForever, n * 10 + (c - '0'));
    }
    return n;
}

// From Cache-Control: the max-age, 0 for no-cache, no-store or a max-age that is not a count;
// none when it says nothing of the kind.
std::optional<std::int64_t> MaxAge(const std::string& cacheControl) {
    std::optional<std::int64_t> maxAge;
    std::string_view rest = cacheControl;
    // "public, max-age=600, max-age=60" skips public and ends at 60; a no-store after them would
    // still give 0.
    while (!rest.empty()) {
        const auto comma = rest.find(',');
        const std::string_view directive = AsciiTrimmed(rest.substr(0, comma), " \t");
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        const auto equals = directive.find('=');
        const std::string name = AsciiLower(AsciiTrimmed(directive.substr(0, equals), " \t"));
        if (name == "no-cache" || name == "no-store")
            return 0;
        if (name != "max-age")
            continue;
        const auto value =
            equals == std::string_view::npos ? std::nullopt : Seconds(directive.substr(equals + 1));
        if (!value)
            return 0;
        maxAge = maxAge ? std::min(*maxAge, *value) : *value; // the stricter of two
    }
    return maxAge;
}

std::optional<std::time_t> HttpDate(const std::optional<std::string>& text) {
    if (!text)
        return std::nullopt;
    const std::time_t t = curl_getdate(text->c_str(), nullptr);
    return t == -1 ? std::nullopt : std::optional<std::time_t>(t);
}

} // namespace

std::int64_t FreshnessLifetimeSeconds(const ResponseHeaders& headers, std::time_t arrived) {
    std::optional<std::int64_t> lifetime;
    if (const auto cacheControl = headers.Value("Cache-Control"))
        lifetime = MaxAge(*cacheControl);
    // A 0 from Cache-Control is a lifetime too, so Expires is read only when no directive settled
    // the matter.
    if (!lifetime) {
        const auto expires = headers.Value("Expires");
        if (!expires)
            return 0;
        const auto expiresAt = HttpDate(expires);
        const std::time_t date = HttpDate(headers.Value("Date")).value_or(arrived);
        lifetime = expiresAt ? std::int64_t(*expiresAt) - std::int64_t(date) : 0;
    }
    // A max-age of 300 with an Age of 120 leaves 180; an Age above the lifetime goes negative and
    // is clamped to 0 below.
    if (const auto age = headers.Value("Age"))
        lifetime = *lifetime - Seconds(*age).value_or(0);
    return std::clamp<std::int64_t>(*lifetime, 0, kForever);
}

std::uint32_t LeaveAloneMs(std::int64_t lifetimeSeconds, std::uint32_t refreshIntervalMs) {
    if (lifetimeSeconds <= 0)
        return 0;
    // Computed in 64 bits, where kForever * 1000 also fits. At an interval of 60000 ms the bound
    // is 600000, so 3600 s gives 600000 and 90 s gives 90000.
    const std::int64_t bound = std::int64_t{10} * refreshIntervalMs;
    return static_cast<std::uint32_t>(std::min(bound, lifetimeSeconds * 1000));
}

void SlotFreshness::Note(int storedSlot, const std::string& url, std::uint32_t now,
                         std::int64_t lifetimeSeconds) {
    if (storedSlot >= 0 && storedSlot < StoredSlotCount)
        entries_[std::size_t(storedSlot)] = {url, now, lifetimeSeconds};
}

bool SlotFreshness::Fresh(int storedSlot, const std::string& url, std::uint32_t now,
                          std::uint32_t refreshIntervalMs) const {
    if (storedSlot < 0 || storedSlot >= StoredSlotCount)
        return false;
    // A slot never noted has an empty url and is not fresh. The strict comparison keeps a zero
    // lifetime from being fresh even at the tick it was noted.
    const Entry& e = entries_[std::size_t(storedSlot)];
    // Unsigned arithmetic, so a wrapped tick count still gives the right elapsed time.
    return !e.url.empty() && e.url == url &&
           now - e.since < LeaveAloneMs(e.lifetimeSeconds, refreshIntervalMs);
}

} // namespace orvenda
