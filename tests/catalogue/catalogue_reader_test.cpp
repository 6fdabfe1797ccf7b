// The strict reader of the built-in catalogue: a good text gives its rows, and every kind of
// broken row stops the reading with the line at fault.
#include "catalogue/catalogue_reader.h"
#include "catalogue/webcam_catalogue.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace orvenda {
namespace {

// Two good rows; the cases below break one line of it. Line numbers: [0] is line 2, its
// Categories line 6, PictureUrl line 7 and Latitude line 13; [1] is line 18, its PictureUrl
// line 23 and Longitude line 30.
const std::string kGood = "# two rows\n"
                          "[0]\n"
                          "Source=1\n"
                          "Place=Harbour\n"
                          "Country=Australia\n"
                          "Categories=\n"
                          "PictureUrl=https://cams.example/harbour.jpg\n"
                          "Referer=https://cams.example/\n"
                          "Agent=\n"
                          "Operator=Harbour Authority\n"
                          "Page=https://cams.example/harbour\n"
                          "Evidence=seen 2\n"
                          "Latitude=-33.8523\n"
                          "Longitude=151.2108\n"
                          "Sources=example/cams list.txt (2024); https://cams.example/ (2025)\n"
                          "Note=\n"
                          "\n"
                          "[1]\n"
                          "Source=0\n"
                          "Place=Porto de M\xC3\xB3s\n"
                          "Country=Portugal\n"
                          "Categories=Sea, Beach , HD\n"
                          "PictureUrl=http://other.example/cam/current.jpg\n"
                          "Referer=\n"
                          "Agent=browser\n"
                          "Operator=\n"
                          "Page=\n"
                          "Evidence=unsure\n"
                          "Latitude=39\n"
                          "Longitude=-9.0010\n";

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    // A piece that is not found fails the test without stopping it. Otherwise a case whose `from`
    // no longer matches kGood would run on the good text, and the reader would seem to be at
    // fault.
    EXPECT_NE(at, std::string::npos) << from;
    // npos must not reach replace, which throws std::out_of_range for a position past the end.
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The two rows take opposite forms of the same keys: Agent is empty and then "browser", Referer is
// given and then empty, Evidence comes with a count and then without one.
TEST(CatalogueReader, AGoodTextGivesEveryField) {
    const auto rows = ReadCatalogueRows(kGood);
    // Fatal, because rows[0] and rows[1] are indexed below.
    ASSERT_EQ(rows.size(), 2u);
    const WebcamRecord& a = rows[0];
    EXPECT_EQ(a.Index, 0);
    EXPECT_EQ(a.Source, 1);
    // The caption puts the country first, although Place stands before Country in the text.
    EXPECT_EQ(CaptionOf(a), "Australia, Harbour");
    // An empty list is allowed and sets no bit, unlike an empty item after a comma, which the
    // table below expects to be refused.
    EXPECT_EQ(a.Categories, 0);
    EXPECT_EQ(a.PictureUrl, "https://cams.example/harbour.jpg");
    EXPECT_EQ(a.RefererUrl, "https://cams.example/");
    EXPECT_FALSE(a.BrowserAgent);
    EXPECT_EQ(a.Operator, "Harbour Authority");
    EXPECT_EQ(a.PageUrl, "https://cams.example/harbour");
    EXPECT_EQ(a.Sureness, Evidence::Seen);
    EXPECT_EQ(a.SeenIn, 2);
    // Compared exactly, with no tolerance: the reader must arrive at the same double as the
    // literal here.
    EXPECT_EQ(a.Latitude, -33.8523);
    EXPECT_EQ(a.Longitude, 151.2108);
    EXPECT_EQ(a.Sources, "example/cams list.txt (2024); https://cams.example/ (2025)");
    const WebcamRecord& b = rows[1];
    EXPECT_EQ(b.Index, 1);
    EXPECT_EQ(b.Name, "Porto de M\xC3\xB3s");
    // A category is the bit at its enum value. Blanks around a name do not count: "Sea, Beach ,
    // HD" has one on either side of Beach.
    EXPECT_EQ(b.Categories, (1u << int(Category::Sea)) | (1u << int(Category::Beach)) |
                                (1u << int(Category::HD)));
    EXPECT_TRUE(b.BrowserAgent);
    EXPECT_TRUE(b.RefererUrl.empty());
    EXPECT_EQ(b.Sureness, Evidence::Unsure);
    EXPECT_EQ(b.Latitude, 39.0);
    EXPECT_EQ(b.Longitude, -9.001);
    // Row 1 ends at its Longitude, so it lacks Note as well as Sources and must still be read.
    EXPECT_TRUE(b.Sources.empty()) << "Sources may be left out";
    // The third form of Evidence. Row 0 says "seen 2", so this piece is found in row 1 alone.
    const auto scheme = ReadCatalogueRows(Replace(kGood, "Evidence=unsure", "Evidence=scheme"));
    EXPECT_EQ(scheme[1].Sureness, Evidence::Scheme);
}

// One change to kGood and the error it must cause. `from` has to occur in kGood, where its first
// occurrence is the one changed. An empty `to` takes the piece out, and a `to` with additional
// line ends pushes the later lines down.
struct BrokenCase {
    // Becomes part of the test's name through the lambda at the end of the table, so it must be
    // unique there and free of blanks and punctuation.
    const char* name;
    const char* from; // the good text's line...
    const char* to;   // ...becomes this
    int line;         // the line the error names
    const char* says; // part of the message
};

class BrokenCatalogue : public testing::TestWithParam<BrokenCase> {};

// Checks the error three ways: the line it carries, the same line at the start of its message, and
// the words that tell this fault from others.
TEST_P(BrokenCatalogue, FailsNamingItsLine) {
    const BrokenCase& c = GetParam();
    const std::string text = Replace(kGood, c.from, c.to);
    try {
        ReadCatalogueRows(text);
        // Reached when nothing was thrown. An exception of another type passes the handler below
        // by, and gtest reports it as a failure.
        ADD_FAILURE() << "read without an error";
    } catch (const CatalogueError& e) {
        EXPECT_EQ(e.Line(), c.line) << e.what();
        const std::string message = e.what();
        EXPECT_EQ(message.rfind("line " + std::to_string(c.line) + ": ", 0), 0u) << message;
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, BrokenCatalogue,
    testing::Values(
        BrokenCase{"MissingField", "Country=Portugal\n", "", 18, "has no \"Country\""},
        BrokenCase{"MissingEvidence", "Evidence=seen 2\n", "", 2, "has no \"Evidence\""},
        BrokenCase{"MissingLatitude", "Latitude=39\n", "", 18, "has no \"Latitude\""},
        BrokenCase{"MissingLongitude", "Longitude=151.2108\n", "", 2, "has no \"Longitude\""},
        BrokenCase{"LatitudeBeyondThePole", "Latitude=-33.8523", "Latitude=-90.5", 13,
                   "\"Latitude\" is not decimal degrees from -90 to 90"},
        BrokenCase{"LongitudeBeyondTheDateLine", "Longitude=-9.0010", "Longitude=180.01", 30,
                   "\"Longitude\" is not decimal degrees from -180 to 180"},
        BrokenCase{"LatitudeInMinutes", "Latitude=-33.8523", "Latitude=33\xC2\xB0 51' S", 13,
                   "\"Latitude\""},
        BrokenCase{"EmptyLongitude", "Longitude=-9.0010", "Longitude=", 30, "\"Longitude\""},
        BrokenCase{"UnknownCategory", "Categories=Sea, Beach , HD", "Categories=Sea, Desert", 22,
                   "unknown category \"Desert\""},
        BrokenCase{"AllIsNoCategory", "Categories=\n", "Categories=All category\n", 6,
                   "unknown category"},
        BrokenCase{"TrailingComma", "Categories=Sea, Beach , HD", "Categories=Sea,", 22,
                   "unknown category"},
        BrokenCase{"FtpPicture", "PictureUrl=https://cams.example/harbour.jpg",
                   "PictureUrl=ftp://cams.example/harbour.jpg", 7, "not an http or https"},
        BrokenCase{"NoPicture", "PictureUrl=https://cams.example/harbour.jpg", "PictureUrl=", 7,
                   "not an http or https"},
        BrokenCase{"BlankInAddress", "PictureUrl=https://cams.example/harbour.jpg",
                   "PictureUrl=https://cams.example/har bour.jpg", 7, "not an http or https"},
        BrokenCase{"FilePage", "Page=https://cams.example/harbour", "Page=file:///etc/passwd", 11,
                   "not an http or https"},
        BrokenCase{"DuplicateRow", "[1]\n", "[0]\n", 18, "row 0 is given twice"},
        BrokenCase{"RowOutOfOrder", "[1]\n", "[2]\n", 18, "row 1 is missing"},
        BrokenCase{"RowNotANumber", "[1]\n", "[one]\n", 18, "not a row number"},
        BrokenCase{"DuplicateAddress", "http://other.example/cam/current.jpg",
                   "https://cams.example/harbour.jpg", 23, "picture address of row 0"},
        BrokenCase{"DuplicateSource", "Source=0\n", "Source=1\n", 19, "source position of row 0"},
        BrokenCase{"UnknownKey", "Note=\n", "Colour=blue\n", 16, "unknown key \"Colour\""},
        BrokenCase{"KeyTwice", "Agent=browser\n", "Agent=browser\nAgent=\n", 26, "given twice"},
        BrokenCase{"SourcesTwice", "Latitude=39\n", "Latitude=39\nSources=a\nSources=b\n", 31,
                   "given twice"},
        BrokenCase{"LowerCaseKey", "Operator=Harbour Authority", "operator=Harbour Authority", 10,
                   "unknown key"},
        BrokenCase{"OtherAgent", "Agent=browser", "Agent=curl", 25, "\"Agent\""},
        BrokenCase{"SeenWithoutCount", "Evidence=seen 2", "Evidence=seen", 12, "\"Evidence\""},
        BrokenCase{"SeenZero", "Evidence=seen 2", "Evidence=seen 0", 12, "\"Evidence\""},
        BrokenCase{"SourceNotANumber", "Source=1\n", "Source=first\n", 3, "\"Source\""},
        BrokenCase{"EmptyPlace", "Place=Harbour", "Place=", 4, "\"Place\" is empty"},
        BrokenCase{"ControlCharacter", "Operator=Harbour Authority", "Operator=Harbour\x01", 10,
                   "control character"},
        BrokenCase{"ControlCharacterInSources", "Sources=example/cams list.txt",
                   "Sources=example/\x1b[2Jcams list.txt", 15, "control character"},
        BrokenCase{"NotAKeyLine", "Agent=\n", "Agent\n", 9, "neither"},
        BrokenCase{"KeyBeforeAnyRow", "# two rows\n", "Source=9\n", 1, "before any row"}),
    [](const testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

// Degrees as the catalogue and the user's webcams.ini write them: plain decimals within range,
// nothing a locale, an exponent or a sign of its own could read differently.
TEST(CatalogueReader, DegreesAreReadStrictlyAndWithinRange) {
    // The limit holds on both sides of zero and is itself within range: 90 and -90.0000 pass for a
    // latitude, 90.0001 does not. The text "91" stands here twice, since it is a good longitude
    // and a bad latitude.
    const struct {
        const char* text;
        double limit;
        // Empty means that the text must be refused, which keeps a refusal apart from a true 0.0.
        std::optional<double> value;
    } cases[] = {
        {"0", kMaxLatitude, 0.0},
        {"-33.8523", kMaxLatitude, -33.8523},
        {"151.2108", kMaxLongitude, 151.2108},
        {"90", kMaxLatitude, 90.0},
        {"-90.0000", kMaxLatitude, -90.0},
        {"180", kMaxLongitude, 180.0},
        {"-180", kMaxLongitude, -180.0},
        {"007.5", kMaxLatitude, 7.5},
        {"91", kMaxLongitude, 91.0},
        {"91", kMaxLatitude, std::nullopt},
        {"90.0001", kMaxLatitude, std::nullopt},
        {"-180.5", kMaxLongitude, std::nullopt},
        {"1000", kMaxLongitude, std::nullopt},
        {"", kMaxLatitude, std::nullopt},
        {"-", kMaxLatitude, std::nullopt},
        {"--5", kMaxLatitude, std::nullopt},
        {"+5", kMaxLatitude, std::nullopt},
        {".5", kMaxLatitude, std::nullopt},
        {"5.", kMaxLatitude, std::nullopt},
        {"5.5.5", kMaxLatitude, std::nullopt},
        {"12,5", kMaxLatitude, std::nullopt},
        {"1e1", kMaxLatitude, std::nullopt},
        {"0x10", kMaxLatitude, std::nullopt},
        {"nan", kMaxLatitude, std::nullopt},
        {"inf", kMaxLongitude, std::nullopt},
        {" 5", kMaxLatitude, std::nullopt},
        {"5 N", kMaxLatitude, std::nullopt},
        {"\xD9\xA1", kMaxLatitude, std::nullopt}, // an Arabic-Indic one
    };
    // The checks are not fatal, so one run reports every text that is read wrongly, with quotes
    // around it to make blanks and an empty text visible.
    for (const auto& c : cases)
        EXPECT_EQ(ParseDegrees(c.text, c.limit), c.value)
            << '"' << c.text << "\" within " << c.limit;
}

TEST(CatalogueReader, AnEmptyTextHasNoRows) {
    // A text of comments alone is an error and not an empty list.
    EXPECT_THROW(ReadCatalogueRows("# nothing\n"), CatalogueError);
}

TEST(ShippedCatalogue, TheBuiltInTextReadsStrictly) {
    // Read once for this check alone, so that a broken row shows up as such before the count is
    // looked at.
    EXPECT_NO_THROW(ReadCatalogueRows(ShippedCatalogueText()));
    // The count is fixed here and has to change with every row added to or taken from the built-in
    // text.
    EXPECT_EQ(ReadCatalogueRows(ShippedCatalogueText()).size(), 103u);
}

// Daylight needs every camera's place, and a menu or caption cannot tell two rows apart that
// bear one name.
TEST(ShippedCatalogue, EveryRowHasAPositionAndACaptionOfItsOwn) {
    // Maps each caption to the first row that bears it, so that a clash can name both rows.
    std::map<std::string, int> captions;
    for (const WebcamRecord& row : ReadCatalogueRows(ShippedCatalogueText())) {
        EXPECT_TRUE(row.Latitude && row.Longitude) << "row " << row.Index;
        // emplace leaves an existing entry as it is: for a repeated caption `second` is false and
        // `first` still points to the earlier row.
        const auto caption = captions.emplace(CaptionOf(row), row.Index);
        EXPECT_TRUE(caption.second) << "rows " << caption.first->second << " and " << row.Index
                                    << " are both \"" << CaptionOf(row) << '"';
    }
}

} // namespace
} // namespace orvenda
