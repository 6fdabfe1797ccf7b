/*
 * Checks the built-in webcam catalogue against literal expectations: row count, evidence,
 * categories, captions and addresses. A test that needs the catalogue builds its own with
 * Shipped(), so the tests share no state and can run in any order. Categories come in three forms
 * that are tied together here: the enum value, one bit in a row's set, and a separate id numbering
 * that starts at 1. The address check is a local helper, applied to the catalogue's picture,
 * referer and page addresses and itself tested with example addresses.
 */
#include "catalogue/webcam_catalogue.h"
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <numeric>
#include <set>
#include <string>
#include <vector>

namespace orvenda {
namespace {

// Gives the one-bit mask for a category: City has value 6, so its mask is 1 << 6 = 64. HD has
// value 15, so a CategorySet needs at least 16 bits.
constexpr CategorySet Bit(Category c) {
    return static_cast<CategorySet>(1u << static_cast<int>(c));
}

// The catalogue built into the program: every row there, numbered as settings files and the
// built-in choices know them, each with its place, country, address and evidence mark.
TEST(ShippedCatalogue, ReadsWith103RowsEachWithItsEvidence) {
    const WebcamCatalogue catalogue = WebcamCatalogue::Shipped();
    // Stops the test on a wrong count, because the comparison with 103 positions further down
    // would then fail too.
    ASSERT_EQ(catalogue.Count(), 103);
    std::vector<int> sources;
    for (int i = 0; i < catalogue.Count(); ++i) {
        const WebcamRecord& row = catalogue.Rows()[std::size_t(i)];
        // The stored index equals the position, which lets the other tests pass row.Index to calls
        // that take a row number.
        EXPECT_EQ(row.Index, i);
        EXPECT_TRUE(catalogue.Has(i));
        EXPECT_FALSE(row.Name.empty()) << "row " << i;
        EXPECT_FALSE(row.Country.empty()) << "row " << i;
        // Grade and count must agree: a row graded Seen was seen in at least one place, and a row
        // with another grade carries a count of 0.
        if (row.Sureness == Evidence::Seen)
            EXPECT_GE(row.SeenIn, 1) << "row " << i;
        else
            EXPECT_EQ(row.SeenIn, 0) << "row " << i;
        sources.push_back(row.Source);
    }
    // Rows may list their source positions in any order, so they are sorted first. A position used
    // twice, or a gap, then shows up as a difference from 0, 1, 2 up to 102.
    std::sort(sources.begin(), sources.end());
    std::vector<int> positions(103);
    std::iota(positions.begin(), positions.end(), 0);
    EXPECT_EQ(sources, positions) << "source positions are not 0..102";
    EXPECT_FALSE(catalogue.Has(-1));
    EXPECT_FALSE(catalogue.Has(103));
    // Compares addresses rather than contents: the fallback has to hand out the very same row
    // object.
    EXPECT_EQ(&catalogue.Row(103), &catalogue.Row(0)) << "an unknown row is row 0";
    EXPECT_EQ(&catalogue.Row(-5), &catalogue.Row(0));
}

// The rows a first run shows are the best known: their exact address is seen, or (where the
// sources show it only as http and the operator now serves https) their camera id is, and the
// row names where. Nearly every address has public evidence; every camera is credited.
TEST(ShippedCatalogue, DefaultRowsAreSeenOrCitedAndEveryRowNamesItsOperator) {
    const WebcamCatalogue catalogue = WebcamCatalogue::Shipped();
    // Row() answers an unknown number with row 0, so a default outside the catalogue would be
    // judged here by row 0's evidence.
    for (const int row : FirstRunDefaults().SlotWebcam) {
        const WebcamRecord& r = catalogue.Row(row);
        EXPECT_TRUE(r.Sureness == Evidence::Seen ||
                    (r.Sureness == Evidence::Scheme && !r.Sources.empty()))
            << "default row " << row;
    }
    // The limit is a floor, not an exact count: with 103 rows, 95 known ones leave room for at
    // most 8 graded Unsure.
    const auto known =
        std::count_if(catalogue.Rows().begin(), catalogue.Rows().end(),
                      [](const WebcamRecord& row) { return row.Sureness != Evidence::Unsure; });
    EXPECT_GE(known, 95);
    for (const WebcamRecord& row : catalogue.Rows()) {
        EXPECT_FALSE(row.Operator.empty()) << "row " << row.Index;
        if (row.Sureness == Evidence::Unsure) {
            EXPECT_FALSE(row.Note.empty()) << "row " << row.Index << " is unsure and says not why";
        }
    }
}

TEST(WebcamTable, RowsPerCategory) {
    // These counts add up to 223, well over the 103 rows, because one row can belong to several
    // categories. Adding a category to a row therefore changes only that category's count.
    const std::pair<Category, int> expected[] = {
        {Category::Mountains, 32}, {Category::Landscape, 14}, {Category::Ocean, 18},
        {Category::Sea, 15},       {Category::Beach, 13},     {Category::City, 45},
        {Category::Way, 4},        {Category::Tech, 2},       {Category::Lake, 5},
        {Category::River, 1},      {Category::Forest, 3},     {Category::Port, 6},
        {Category::Village, 5},    {Category::Castles, 3},    {Category::HD, 57},
    };
    const WebcamCatalogue catalogue = WebcamCatalogue::Shipped();
    for (const auto& [category, count] : expected) {
        const auto members = std::count_if(
            catalogue.Rows().begin(), catalogue.Rows().end(),
            [category](const WebcamRecord& row) { return (row.Categories & Bit(category)) != 0; });
        EXPECT_EQ(members, count) << CategoryCaption(static_cast<int>(category));
    }
    // The All bit stays clear in every row: belonging to All is implied and never stored.
    for (const WebcamRecord& row : catalogue.Rows()) {
        EXPECT_EQ(row.Categories & Bit(Category::All), 0) << row.Name;
    }
}

TEST(WebcamTable, CategorySetsOfSampleRows) {
    using enum Category;
    // Whole sets are compared, so an extra category fails just as a missing one does. Row 1, for
    // example, must be exactly Ocean (1 << 3) plus Beach (1 << 5), which is 40, and row 0 has the
    // empty set.
    const std::pair<int, CategorySet> cases[] = {
        {0, 0},
        {1, Bit(Ocean) | Bit(Beach)},
        {21, Bit(City) | Bit(Castles)},
        {30, Bit(City) | Bit(Port) | Bit(HD)},
        {69, Bit(Mountains) | Bit(Landscape) | Bit(City) | Bit(HD)},
        {88, Bit(Tech)},
        {94, Bit(Way) | Bit(Village)},
        {99, Bit(Mountains) | Bit(Landscape) | Bit(Lake) | Bit(HD)},
        {102, Bit(City) | Bit(HD)},
    };
    const WebcamCatalogue catalogue = WebcamCatalogue::Shipped();
    for (const auto& [index, set] : cases) {
        EXPECT_EQ(catalogue.Row(index).Categories, set) << "row " << index;
    }
}

TEST(Categories, CaptionsAndBothNumberings) {
    // Value is the enum number and Id the other numbering. They rarely agree (Mountains is value 1
    // but id 9), so passing one where the other is expected picks the wrong category without an
    // error.
    struct Case {
        int Value;
        const char* Caption;
        int Id;
    };
    const Case cases[] = {
        {0, "All category", 1}, {1, "Mountains", 9}, {2, "Landscape", 7}, {3, "Ocean", 10},
        {4, "Sea", 13},         {5, "Beach", 3},     {6, "City", 5},      {7, "Way", 16},
        {8, "Tech", 14},        {9, "Lake", 8},      {10, "River", 12},   {11, "Forest", 6},
        {12, "Port", 11},       {13, "Village", 15}, {14, "Castles", 4},  {15, "HD", 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CategoryCaption(c.Value), c.Caption);
        EXPECT_EQ(CategoryToId(c.Value), c.Id) << c.Caption;
        EXPECT_EQ(CategoryFromId(c.Id), c.Value) << c.Caption;
    }
    // The round trip also proves that no two ids share a value, since the way back could return
    // only one of them.
    for (int id = 1; id <= CategoryCount; ++id) {
        EXPECT_EQ(CategoryToId(CategoryFromId(id)), id);
    }
    EXPECT_EQ(static_cast<int>(Category::HD), 15);
}

TEST(Categories, OutOfRangeNumbersMeanAll) {
    // 16 is the first number past HD. Both functions answer with the All entry, which as an id is
    // 1.
    for (int value : {-1, 16, 17, 255, 1000}) {
        EXPECT_EQ(CategoryToId(value), 1) << value;
        EXPECT_EQ(CategoryCaption(value), "All category") << value;
    }
    // 0 is a valid value but not a valid id, because ids start at 1. The fallback here is value 0,
    // not id 1.
    for (int id : {-1, 0, 17, 255, 1000}) {
        EXPECT_EQ(CategoryFromId(id), 0) << id;
    }
}

TEST(WebcamCatalogue, CategoryMembershipAndCaptions) {
    const WebcamCatalogue catalogue = WebcamCatalogue::Shipped();
    for (const WebcamRecord& row : catalogue.Rows()) {
        const int i = row.Index;
        // Each row is in category 0 although its set has no bit for it.
        EXPECT_TRUE(catalogue.InCategory(i, 0)) << "row " << i;
        for (int c = 1; c < CategoryCount; ++c) {
            // Moves the category's bit down to bit 0 and masks the rest. For a set of 40, c = 3
            // gives 40 >> 3 = 5, which is odd, so the row is a member; c = 4 gives 2, so it is
            // not.
            const bool member = (row.Categories >> c) & 1u;
            EXPECT_EQ(catalogue.InCategory(i, c), member) << "row " << i << " category " << c;
        }
        // Unlike the number conversions, membership does not fall back to All: an out-of-range
        // category has no members.
        for (int c : {-1, 16, 17, 255}) {
            EXPECT_FALSE(catalogue.InCategory(i, c)) << "row " << i << " category " << c;
        }
        EXPECT_EQ(catalogue.Caption(i), row.Country + ", " + row.Name);
    }
    for (int c = 1; c < CategoryCount; ++c) {
        EXPECT_FALSE(catalogue.InCategory(0, c)) << "row 0 has no category " << c;
    }
    // Row() falls back to row 0 for an unknown index, but these two do not: such an index is in no
    // category, not even 0, and its caption is empty.
    for (int index : {-1, 103, 1000}) {
        EXPECT_FALSE(catalogue.InCategory(index, 0)) << index;
        EXPECT_EQ(catalogue.Caption(index), "") << index;
    }
}

// scheme "://" host path, with nothing a request line or header could trip over. A web page
// may be a site's root ("https://example.org/").
bool IsAbsoluteWebAddress(const std::string& url, bool rootAllowed = false) {
    // Stays empty when neither scheme matches, and the test for an empty rest then rejects the
    // address.
    std::string rest;
    for (const char* scheme : {"https://", "http://"}) {
        if (url.rfind(scheme, 0) == 0) {
            rest = url.substr(std::string(scheme).size());
        }
    }
    const auto slash = rest.find('/');
    if (rest.empty() || slash == std::string::npos || slash == 0 ||
        (slash + 1 == rest.size() && !rootAllowed)) {
        return false;
    }
    const std::string host = rest.substr(0, slash);
    // The host needs a dot, so "localhost" fails, and a port fails as well because ':' is not
    // among the accepted characters.
    const bool hostOk = host.find('.') != std::string::npos &&
                        std::all_of(host.begin(), host.end(), [](unsigned char ch) {
                            return std::isalnum(ch) || ch == '.' || ch == '-';
                        });
    // Scans the whole address, not just the host. The open bounds shut out the space (0x20), DEL
    // (0x7f), control characters and every byte of a non-ASCII character.
    const bool printable = std::all_of(url.begin(), url.end(),
                                       [](unsigned char ch) { return ch > 0x20 && ch < 0x7f; });
    return hostOk && printable;
}

TEST(ShippedCatalogue, AddressesAreDistinctAbsoluteWebAddresses) {
    std::set<std::string> seen;
    const WebcamCatalogue catalogue = WebcamCatalogue::Shipped();
    for (const WebcamRecord& row : catalogue.Rows()) {
        const int i = row.Index;
        const std::string& url = row.PictureUrl;
        EXPECT_TRUE(IsAbsoluteWebAddress(url)) << "row " << i << ": " << url;
        EXPECT_GE(url.size(), 33u) << "row " << i;
        EXPECT_LE(url.size(), 255u) << "row " << i;
        // insert() reports false in second when the address is already in the set, which names the
        // later of the two rows.
        EXPECT_TRUE(seen.insert(url).second) << "row " << i << " repeats " << url;
    }
}

TEST(ShippedCatalogue, ReferersAndPagesAreWebAddressesOrEmpty) {
    const WebcamCatalogue catalogue = WebcamCatalogue::Shipped();
    for (const WebcamRecord& row : catalogue.Rows()) {
        // Goes through pointers so that neither string is copied.
        for (const std::string* address : {&row.RefererUrl, &row.PageUrl}) {
            EXPECT_TRUE(address->empty() || IsAbsoluteWebAddress(*address, true))
                << "row " << row.Index << ": " << *address;
        }
    }
}

// The rejected cases cover a wrong or missing scheme, no path, a bare root, an empty host, a space
// in host or path, and a host without a dot.
TEST(IsAbsoluteWebAddress, RejectsMalformedAddresses) {
    const std::pair<const char*, bool> cases[] = {
        {"https://example.org/cam.jpg", true},  {"http://example.org/a/b.jpg", true},
        {"ftp://example.org/cam.jpg", false},   {"https://example.org", false},
        {"https://example.org/", false},        {"https:///cam.jpg", false},
        {"example.org/cam.jpg", false},         {"https://exa mple.org/c.jpg", false},
        {"https://example.org/c d.jpg", false}, {"https://localhost/cam.jpg", false},
    };
    for (const auto& [url, ok] : cases) {
        EXPECT_EQ(IsAbsoluteWebAddress(url), ok) << url;
    }
    // The flag admits only the bare root: an address with no slash after its host is still
    // refused.
    EXPECT_TRUE(IsAbsoluteWebAddress("https://example.org/", true));
    EXPECT_FALSE(IsAbsoluteWebAddress("https://example.org", true));
}

} // namespace
} // namespace orvenda
