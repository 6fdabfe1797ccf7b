// The keys of a webcam row, shared by the built-in catalogue and the user's corrections.
#pragma once

#include <cstddef>
#include <iterator>

namespace orvenda {

// A field of a webcam row; the order of kWebcamKeys.
enum class WebcamKey {
    Source,
    Place,
    Country,
    Categories,
    PictureUrl,
    Referer,
    Agent,
    Operator,
    Page,
    Evidence,
    Latitude,
    Longitude,
    Sources,
    Note,
};

struct WebcamKeyRow {
    WebcamKey key;
    const char* name;    // as the catalogue writes it; the user's file may use any letter case
    bool required;       // every row of the catalogue gives it
    bool userMayCorrect; // the user's webcams.ini may set it
};

// The keys of a row, in the order the catalogue file writes them. A new camera field is one
// more row here and one more case where each reader takes its value.
inline constexpr WebcamKeyRow kWebcamKeys[] = {
    {WebcamKey::Source, "Source", true, false},
    {WebcamKey::Place, "Place", true, true},
    {WebcamKey::Country, "Country", true, true},
    {WebcamKey::Categories, "Categories", true, true},
    {WebcamKey::PictureUrl, "PictureUrl", true, true},
    {WebcamKey::Referer, "Referer", true, true},
    {WebcamKey::Agent, "Agent", true, false},
    {WebcamKey::Operator, "Operator", true, true},
    {WebcamKey::Page, "Page", true, true},
    {WebcamKey::Evidence, "Evidence", true, false},
    {WebcamKey::Latitude, "Latitude", true, true},
    {WebcamKey::Longitude, "Longitude", true, true},
    {WebcamKey::Sources, "Sources", false, true},
    {WebcamKey::Note, "Note", false, false},
};

inline constexpr std::size_t kWebcamKeyCount = std::size(kWebcamKeys);

constexpr std::size_t IndexOf(WebcamKey key) {
    return static_cast<std::size_t>(key);
}

static_assert(
    [] {
        for (std::size_t k = 0; k < kWebcamKeyCount; ++k)
            if (IndexOf(kWebcamKeys[k].key) != k)
                return false;
        return true;
    }(),
    "kWebcamKeys lists the keys in the order of WebcamKey");

} // namespace orvenda
