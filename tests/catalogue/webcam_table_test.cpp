#include "catalogue/webcam_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <numeric>
#include <set>
#include <string>
#include <vector>

namespace orvenda {
namespace {

constexpr CategorySet Bit(Category c) {
    return static_cast<CategorySet>(1u << static_cast<int>(c));
}

TEST(WebcamTable, RowsStandAtTheirIndices) {
    struct Case {
        int Index;
        const char* Name;
        const char* Country;
    };
    const Case cases[] = {
        {0, "Sydney Harbour", "Australia"},
        {1, "Druif", "Aruba"},
        {2, "Bruneck", "Austria"},
        {6, "Zell am See", "Austria"},
        {18, "Norderney", "Austria"},
        {19, "Veliko Tyrnovo", "Bulgaria"},
        {20, "Ghent", "Belgium"},
        {21, "Bruges", "Belgium"},
        {22, "Poperinge", "Belgium"},
        {23, "Bowen Island", "Canada"},
        {24, "Toronto", "Canada"},
        {31, "Plauen", "Germany"},
        {32, "Cologne", "Germany"},
        {33, "Igoumenitsa", "Greece"},
        {34, "Parga", "Greece"},
        {35, "Ostseebad Sellin", "Germany"},
        {41, "Bremen", "Germany"},
        {42, "Bandon", "Ireland"},
        {55, "Cagli", "Italy"},
        {59, "Cesana Torinese", "Italy"},
        {60, "Cesana Torinese", "Italy"},
        {69, "Borghetto Santo Spirito", "Italy"},
        {70, "San Miguel", "Mexico"},
        {75, "La Isla", "Mexico"},
        {79, "Cabo San Lucas", "Mexico"},
        {80, "Porto de M\xC3\xB3s", "Portugal"},
        {82, "Sagres", "Portugal"},
        {83, "Vista Alegre", "Spain"},
        {84, "Salgueiron", "Spain"},
        {85, "Utah", "United States"},
        {97, "Castleton", "United States"},
        {99, "Flaming Gorge", "United States"},
        {100, "Boca Raton", "United States"},
        {101, "Yadkinville", "United States"},
        {102, "Denver", "United States"},
    };
    const WebcamTableRows& table = WebcamTable();
    for (const Case& c : cases) {
        EXPECT_EQ(table[c.Index].Name, c.Name) << "row " << c.Index;
        EXPECT_EQ(table[c.Index].Country, c.Country) << "row " << c.Index;
    }
}

TEST(WebcamTable, IndexOrderIsTheStableFirstLetterOrderOfTheSourceListing) {
    std::vector<int> bySource(WebcamCount);
    std::iota(bySource.begin(), bySource.end(), 0);
    std::sort(bySource.begin(), bySource.end(),
              [](int a, int b) { return WebcamSourcePosition(a) < WebcamSourcePosition(b); });
    for (int pos = 0; pos < WebcamCount; ++pos) {
        ASSERT_EQ(WebcamSourcePosition(bySource[pos]), pos) << "source positions are not 0..102";
    }

    const WebcamTableRows& table = WebcamTable();
    std::vector<int> ordered;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        for (int index : bySource) {
            if (table[index].Country.front() == letter) {
                ordered.push_back(index);
            }
        }
    }
    std::vector<int> identity(WebcamCount);
    std::iota(identity.begin(), identity.end(), 0);
    EXPECT_EQ(ordered, identity);
    EXPECT_EQ(WebcamSourcePosition(-1), -1);
    EXPECT_EQ(WebcamSourcePosition(WebcamCount), -1);
}

TEST(WebcamTable, RowsPerCategory) {
    const std::pair<Category, int> expected[] = {
        {Category::Mountains, 32}, {Category::Landscape, 14}, {Category::Ocean, 18},
        {Category::Sea, 15},       {Category::Beach, 13},     {Category::City, 45},
        {Category::Way, 4},        {Category::Tech, 2},       {Category::Lake, 5},
        {Category::River, 2},      {Category::Forest, 3},     {Category::Port, 6},
        {Category::Village, 5},    {Category::Castles, 3},    {Category::HD, 57},
    };
    for (const auto& [category, count] : expected) {
        const auto members = std::count_if(
            WebcamTable().begin(), WebcamTable().end(),
            [category](const WebcamRecord& row) { return (row.Categories & Bit(category)) != 0; });
        EXPECT_EQ(members, count) << CategoryCaption(static_cast<int>(category));
    }
    for (const WebcamRecord& row : WebcamTable()) {
        EXPECT_EQ(row.Categories & Bit(Category::All), 0) << row.Name;
    }
}

TEST(WebcamTable, CategorySetsOfSampleRows) {
    using enum Category;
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
    for (const auto& [index, set] : cases) {
        EXPECT_EQ(WebcamTable()[index].Categories, set) << "row " << index;
    }
}

TEST(Categories, CaptionsAndBothNumberings) {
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
    for (int id = 1; id <= CategoryCount; ++id) {
        EXPECT_EQ(CategoryToId(CategoryFromId(id)), id);
    }
    EXPECT_EQ(static_cast<int>(Category::HD), 15);
}

TEST(Categories, OutOfRangeNumbersMeanAll) {
    for (int value : {-1, 16, 17, 255, 1000}) {
        EXPECT_EQ(CategoryToId(value), 1) << value;
        EXPECT_EQ(CategoryCaption(value), "All category") << value;
    }
    for (int id : {-1, 0, 17, 255, 1000}) {
        EXPECT_EQ(CategoryFromId(id), 0) << id;
    }
}

TEST(WebcamInCategory, FollowsTheRowsCategorySet) {
    for (int i = 0; i < WebcamCount; ++i) {
        EXPECT_TRUE(WebcamInCategory(i, 0)) << "row " << i;
        for (int c = 1; c < CategoryCount; ++c) {
            const bool member = (WebcamTable()[i].Categories >> c) & 1u;
            EXPECT_EQ(WebcamInCategory(i, c), member) << "row " << i << " category " << c;
        }
        for (int c : {-1, 16, 17, 255}) {
            EXPECT_FALSE(WebcamInCategory(i, c)) << "row " << i << " category " << c;
        }
    }
    for (int c = 1; c < CategoryCount; ++c) {
        EXPECT_FALSE(WebcamInCategory(0, c)) << "row 0 has no category " << c;
    }
    EXPECT_TRUE(WebcamInCategory(102, static_cast<int>(Category::City)));
    EXPECT_FALSE(WebcamInCategory(102, static_cast<int>(Category::Beach)));
    for (int index : {-1, WebcamCount, 1000}) {
        EXPECT_FALSE(WebcamInCategory(index, 0)) << index;
        EXPECT_FALSE(WebcamInCategory(index, static_cast<int>(Category::City))) << index;
    }
}

TEST(WebcamCaption, CountryCommaName) {
    const std::pair<int, const char*> cases[] = {
        {0, "Australia, Sydney Harbour"},
        {6, "Austria, Zell am See"},
        {59, "Italy, Cesana Torinese"},
        {60, "Italy, Cesana Torinese"},
        {80, "Portugal, Porto de M\xC3\xB3s"},
        {102, "United States, Denver"},
        {-1, ""},
        {WebcamCount, ""},
    };
    for (const auto& [index, caption] : cases) {
        EXPECT_EQ(WebcamCaption(index), caption) << index;
    }
}

// scheme "://" host path, with nothing a request line or header could trip over.
bool IsAbsoluteWebAddress(const std::string& url) {
    std::string rest;
    for (const char* scheme : {"https://", "http://"}) {
        if (url.rfind(scheme, 0) == 0) {
            rest = url.substr(std::string(scheme).size());
        }
    }
    const auto slash = rest.find('/');
    if (rest.empty() || slash == std::string::npos || slash == 0 || slash + 1 == rest.size()) {
        return false;
    }
    const std::string host = rest.substr(0, slash);
    const bool hostOk = host.find('.') != std::string::npos &&
                        std::all_of(host.begin(), host.end(), [](unsigned char ch) {
                            return std::isalnum(ch) || ch == '.' || ch == '-';
                        });
    const bool printable = std::all_of(url.begin(), url.end(),
                                       [](unsigned char ch) { return ch > 0x20 && ch < 0x7f; });
    return hostOk && printable;
}

TEST(WebcamTable, PictureAddressesAreDistinctAbsoluteWebAddresses) {
    std::set<std::string> seen;
    for (int i = 0; i < WebcamCount; ++i) {
        const std::string& url = WebcamTable()[i].PictureUrl;
        EXPECT_TRUE(IsAbsoluteWebAddress(url)) << "row " << i << ": " << url;
        EXPECT_GE(url.size(), 33u) << "row " << i;
        EXPECT_LE(url.size(), 255u) << "row " << i;
        EXPECT_TRUE(seen.insert(url).second) << "row " << i << " repeats " << url;
    }
}

TEST(WebcamTable, OnlyRowZeroSendsAReferer) {
    EXPECT_TRUE(IsAbsoluteWebAddress(WebcamTable()[0].RefererUrl)) << WebcamTable()[0].RefererUrl;
    for (int i = 1; i < WebcamCount; ++i) {
        EXPECT_TRUE(WebcamTable()[i].RefererUrl.empty()) << "row " << i;
    }
}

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
}

} // namespace
} // namespace orvenda
