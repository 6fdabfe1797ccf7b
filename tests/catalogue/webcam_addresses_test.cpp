// The user's webcams.ini: good rows mended, new cameras added, everything else skipped with a
// warning, never a failure.
#include "catalogue/webcam_addresses.h"

#include "fakes/test_support.h"
#include "platform/ascii_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

namespace orvenda {
namespace {

// Built once and kept const: a test that applies a user file works on its own copy, and this one
// stays the untouched reference for what a row held before.
const WebcamCatalogue& Shipped() {
    static const WebcamCatalogue catalogue = WebcamCatalogue::Shipped();
    return catalogue;
}

// The line numbers of the warnings, up to the one that counts the lines not told one by one.
std::vector<int> WarnedLines(const std::vector<std::string>& warnings) {
    std::vector<int> lines;
    for (const std::string& w : warnings) {
        // The closing count has no line number of its own, and it comes last, so reading stops
        // there.
        if (w.rfind("and ", 0) == 0)
            break;
        // This check doesn't end the function, so a warning with another opening is reported and
        // still goes on to the number parsing below, which throws if it finds no digits.
        EXPECT_EQ(w.rfind("line ", 0), 0u) << w;
        lines.push_back(std::stoi(w.substr(5)));
    }
    return lines;
}

TEST(UserWebcams, GoodRowsAreTakenAndEveryBadLineIsSkippedWithAWarning) {
    WebcamCatalogue catalogue = Shipped();
    const std::vector<std::string> warnings =
        ApplyUserWebcams(catalogue, "; mended by hand\n"
                                    "[5]\n"
                                    "PictureUrl = http://127.0.0.1:8080/five.jpg\n"
                                    "referer=https://example.org/page\n"
                                    "\n"
                                    "[0]\r\n"
                                    "Referer=\r\n" // no Referer any more
                                    "PICTUREURL=HTTPS://cams.example/0.jpg\r\n"
                                    "[7]\n"
                                    "PictureUrl=file:///etc/passwd\n"       // 10: another scheme
                                    "Referer=ftp://example.org/\n"          // 11
                                    "PictureUrl=http://\n"                  // 12: no host
                                    "Colour=blue\n"                         // 13: unknown key
                                    "just words\n"                          // 14: not a key line
                                    "[1000]\n"                              // 15: too high
                                    "PictureUrl=http://127.0.0.1/500.jpg\n" // silent
                                    "[-1]\n"                                // 17
                                    "[twelve]\n"                            // 18
                                    "[102\n"                                // 19: no bracket
                                    "PictureUrl=http://127.0.0.1/x.jpg\n"
                                    "[102]\n"
                                    "PictureUrl=http://127.0.0.1/last.jpg\n"
                                    "Categories=Beach, Desert\n" // 23: unknown category
                                    "Place=\n"                   // 24: a row needs a place
                                    "Operator=City of Denver\n"
                                    "Page=https://denver.example/cams\n");
    // Blanks around the equals sign are not part of the value, and the lower-case "referer" below
    // it is taken as the same key.
    EXPECT_EQ(catalogue.Row(5).PictureUrl, "http://127.0.0.1:8080/five.jpg");
    EXPECT_EQ(catalogue.Row(5).RefererUrl, "https://example.org/page");
    // The scheme is recognised in capitals too, but the address is kept as the user wrote it. The
    // carriage return of the Windows line end must not become part of it.
    EXPECT_EQ(catalogue.Row(0).PictureUrl, "HTTPS://cams.example/0.jpg");
    // An empty Referer is a valid value that clears the shipped one, unlike an empty Place, which
    // is refused because a row can't do without it.
    EXPECT_EQ(catalogue.Row(0).RefererUrl, "");
    // Every line under [7] is bad, so the row must come out exactly as shipped: a refused value
    // neither empties the field nor replaces it.
    EXPECT_EQ(catalogue.Row(7).PictureUrl, Shipped().Row(7).PictureUrl);
    EXPECT_EQ(catalogue.Row(7).RefererUrl, Shipped().Row(7).RefererUrl);
    const WebcamRecord& last = catalogue.Row(102);
    EXPECT_EQ(last.PictureUrl, "http://127.0.0.1/last.jpg");
    // One unknown name makes the whole Categories line void; the row doesn't end up with Beach
    // alone.
    EXPECT_EQ(last.Categories, Shipped().Row(102).Categories);
    EXPECT_EQ(last.Name, Shipped().Row(102).Name);
    EXPECT_EQ(last.Operator, "City of Denver");
    EXPECT_EQ(last.PageUrl, "https://denver.example/cams");
    // Rows the text never names, among them direct neighbours of the mended rows 0, 5, 7 and 102.
    for (int i : {1, 6, 101})
        EXPECT_EQ(catalogue.Row(i).PictureUrl, Shipped().Row(i).PictureUrl) << i;
    // The shipped rows are 0 to 102. The refused headings [1000], [-1] and [twelve] must not leave
    // a new row behind.
    EXPECT_EQ(catalogue.Count(), 103) << "nothing added";
    // The first ten bad lines are told, then how many more.
    EXPECT_EQ(WarnedLines(warnings), (std::vector<int>{10, 11, 12, 13, 14, 15, 17, 18, 19, 23}));
    EXPECT_EQ(warnings.back(), "and 1 more lines skipped");
}

TEST(UserWebcams, ANewRowNumberAddsACamera) {
    WebcamCatalogue catalogue = Shipped();
    // Row 140 stands before row 103 on purpose, so that the order in the catalogue can't simply be
    // the order in the text.
    const auto warnings = ApplyUserWebcams(catalogue, "[140]\n"
                                                      "Place=Pier Head\n"
                                                      "Country=Wales\n"
                                                      "categories=Sea, Port\n"
                                                      "PictureUrl=http://127.0.0.1/pier.jpg\n"
                                                      "Operator=Harbour Trust\n"
                                                      "[103]\n"
                                                      "Place=Lake Shore\n"
                                                      "Country=Canada\n"
                                                      "PictureUrl=https://lake.example/now.jpg\n");
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    // 103 shipped rows and two new ones. The fatal form is used because the checks below read the
    // new rows.
    ASSERT_EQ(catalogue.Count(), 105);
    ASSERT_TRUE(catalogue.Has(140));
    const WebcamRecord& pier = catalogue.Row(140);
    // The caption puts the country before the place, whatever order the keys came in.
    EXPECT_EQ(catalogue.Caption(140), "Wales, Pier Head");
    EXPECT_EQ(pier.PictureUrl, "http://127.0.0.1/pier.jpg");
    EXPECT_EQ(pier.Operator, "Harbour Trust");
    EXPECT_TRUE(catalogue.InCategory(140, int(Category::Port)));
    EXPECT_TRUE(catalogue.InCategory(140, int(Category::Sea)));
    EXPECT_FALSE(catalogue.InCategory(140, int(Category::City)));
    // No key in the text says how well the camera is known, so an added row gets the unsure grade.
    EXPECT_EQ(pier.Sureness, Evidence::Unsure);
    // Row 103 names no categories; it still belongs to All, which holds without being listed.
    EXPECT_TRUE(catalogue.InCategory(103, int(Category::All)));
    EXPECT_FALSE(catalogue.InCategory(103, int(Category::Lake))) << "no categories given";
    // Row numbers may have gaps: adding 140 doesn't create the numbers between, so Count() is not
    // the highest number plus one.
    EXPECT_FALSE(catalogue.Has(104));
    EXPECT_EQ(catalogue.Rows().back().Index, 140) << "rows stay in number order";
}

TEST(UserWebcams, ANewCameraWithoutPlaceCountryOrAddressIsSkipped) {
    struct Case {
        const char* text;
        int line;
    };
    const Case cases[] = {
        {"[200]\nCountry=Wales\nPictureUrl=http://127.0.0.1/a.jpg\n", 1},
        {"\n[200]\nPlace=Pier\nPictureUrl=http://127.0.0.1/a.jpg\n", 2},
        {"[200]\nPlace=Pier\nCountry=Wales\n", 1},
        {"[200]\nPlace=Pier\nCountry=Wales\nPictureUrl=gopher://a/b.jpg\n", 1},
    };
    for (const Case& c : cases) {
        WebcamCatalogue catalogue = Shipped();
        const auto warnings = ApplyUserWebcams(catalogue, c.text);
        EXPECT_FALSE(catalogue.Has(200)) << c.text;
        ASSERT_FALSE(warnings.empty()) << c.text;
        EXPECT_EQ(WarnedLines(warnings).back(), c.line) << c.text;
        EXPECT_NE(warnings.back().find("needs Place, Country and PictureUrl"), std::string::npos)
            << warnings.back();
    }
}

// A row's place and sources may be mended like its address; a value out of range or not plain
// decimal degrees is skipped with a warning and leaves the row as it was.
TEST(UserWebcams, PositionsAndSourcesAreTakenOnlyWhenGood) {
    // Longitude 180 itself is within range, while 180.0001 is not. An exponent, a decimal comma
    // and a leading plus are refused although a lenient number parser would take them in whole or
    // in part. An empty Sources is a value, an empty Latitude is not.
    const struct {
        const char* line;
        bool taken;
    } cases[] = {
        {"Latitude=47.2692", true},
        {"latitude = -89.9", true},
        {"LONGITUDE=-179.5", true},
        {"Longitude=180", true},
        {"Sources=someone/cams path/list.json (2025)", true},
        {"Sources=", true},
        {"Latitude=90.5", false},
        {"Latitude=-91", false},
        {"Longitude=180.0001", false},
        {"Longitude=1e2", false},
        {"Latitude=47,2", false},
        {"Latitude=", false},
        {"Longitude=+11", false},
        {"Sources=a\x1b[2Jb", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        WebcamCatalogue catalogue = Shipped();
        // Each case gets a fresh copy and a section of one line, so a warning can only come from
        // that line.
        const auto warnings = ApplyUserWebcams(catalogue, std::string("[9]\n") + c.line + "\n");
        EXPECT_EQ(warnings.empty(), c.taken) << (warnings.empty() ? "" : warnings.front());
        const WebcamRecord& row = catalogue.Row(9);
        const WebcamRecord& shipped = Shipped().Row(9);
        const std::string line = c.line;
        // Everything after the equals sign, leading blank included: " -89.9" is fine for stod,
        // which skips it, and the Sources cases are written without blanks there because they are
        // compared as text.
        const std::string value = line.substr(line.find('=') + 1);
        // Cutting at the first blank or equals sign turns "latitude = -89.9" into "latitude", and
        // lower case makes LONGITUDE match the names compared below.
        const std::string key = AsciiLower(line.substr(0, line.find_first_of(" =")));
        // Both values are optional and are dereferenced below, so row 9 has to be a shipped row
        // that has a position.
        ASSERT_TRUE(row.Latitude && row.Longitude);
        // Exactly one field may change. The coordinate not named must equal the shipped one even
        // when the line is taken, so that mending one never disturbs the other.
        if (key == "latitude")
            EXPECT_EQ(*row.Latitude, c.taken ? std::stod(value) : *shipped.Latitude);
        else
            EXPECT_EQ(row.Latitude, shipped.Latitude);
        if (key == "longitude")
            EXPECT_EQ(*row.Longitude, c.taken ? std::stod(value) : *shipped.Longitude);
        else
            EXPECT_EQ(row.Longitude, shipped.Longitude);
        // The conditional binds last: the written value is expected when the key is sources and
        // the line is taken, the shipped text in every other case.
        EXPECT_EQ(row.Sources, key == "sources" && c.taken ? value : shipped.Sources);
    }
}

// A camera the user adds stands where both its Latitude and Longitude say, or nowhere: half a
// position is dropped with a warning at its line, and the camera is still added.
TEST(UserWebcams, ANewCameraHasBothCoordinatesOrNeither) {
    const struct {
        const char* position;
        std::optional<double> latitude, longitude;
        int warnedLine; // 0: no warning
    } cases[] = {
        {"Latitude=51.48\nLongitude=-3.18\n", 51.48, -3.18, 0},
        {"Longitude=-3.18\nLatitude=51.48\n", 51.48, -3.18, 0},
        {"", std::nullopt, std::nullopt, 0},
        {"Latitude=51.48\n", std::nullopt, std::nullopt, 5},
        {"Longitude=-3.18\n", std::nullopt, std::nullopt, 5},
        {"Latitude=51.48\nLongitude=-183.18\n", std::nullopt, std::nullopt, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        WebcamCatalogue catalogue = Shipped();
        const auto warnings =
            ApplyUserWebcams(catalogue, std::string("[150]\nPlace=Bay\nCountry=Wales\n"
                                                    "PictureUrl=http://127.0.0.1/bay.jpg\n") +
                                            c.position);
        ASSERT_TRUE(catalogue.Has(150));
        // Optionals are compared whole, so an empty one equals only an empty one: a dropped half
        // must not turn up as 0, which would be a real place.
        EXPECT_EQ(catalogue.Row(150).Latitude, c.latitude);
        EXPECT_EQ(catalogue.Row(150).Longitude, c.longitude);
        if (c.warnedLine == 0) {
            EXPECT_TRUE(warnings.empty()) << warnings.front();
        } else {
            EXPECT_FALSE(warnings.empty());
            std::vector<int> lines = WarnedLines(warnings);
            // The line is searched for rather than compared with the whole list, since a refused
            // longitude and the latitude it leaves alone may each have something told about them.
            EXPECT_NE(std::find(lines.begin(), lines.end(), c.warnedLine), lines.end());
        }
    }
}

// Found by fuzzing: a carriage return inside a value would reach the request line.
TEST(UserWebcams, AddressesWithBlanksOrControlCharactersAreRefused) {
    // The first value hides a heading after a bare carriage return, which must not count as a line
    // end. The third holds DEL, code 127, which a test for codes below the blank alone would miss.
    const std::vector<std::string> values = {
        "http://127.0.0.1/a.jpg\r[5]", "http://127.0.0.1/a b.jpg", "http://127.0.0.1/\x7f.jpg",
        "http://127.0.0.1/a.jpg\tx"};
    for (const std::string& value : values) {
        WebcamCatalogue catalogue = Shipped();
        const auto warnings = ApplyUserWebcams(catalogue, "[4]\nPictureUrl=" + value + "\n");
        // Exactly one warning: the value is refused as a whole and not split into further lines
        // that would be judged separately.
        EXPECT_EQ(warnings.size(), 1u) << value;
        EXPECT_EQ(catalogue.Row(4).PictureUrl, Shipped().Row(4).PictureUrl) << value;
    }
}

TEST(UserWebcams, AMissingFileChangesNothing) {
    test::TempDir dir;
    WebcamCatalogue catalogue = Shipped();
    // No file is the normal case for a user who changed nothing, so it gives no warning either.
    EXPECT_TRUE(ApplyUserWebcamsFile(catalogue, dir.str() + "webcams.ini").empty());
    test::WriteFile(dir.path() / "webcams.ini", "[3]\nPictureUrl=http://127.0.0.1/3.jpg\n");
    EXPECT_TRUE(ApplyUserWebcamsFile(catalogue, dir.str() + "webcams.ini").empty());
    // The same path is now read with success, which shows that the silence before came from the
    // missing file and not from a wrong path.
    EXPECT_EQ(catalogue.Row(3).PictureUrl, "http://127.0.0.1/3.jpg");
}

// Lines of junk: the first few are told, then one count of the rest, however many; and what a
// line holds reaches a warning with its control bytes escaped.
TEST(WebcamAddresses, WarningsAreCappedAndEscaped) {
    std::string junk = "[5]\nPictureUrl=\x1b[2Jhttp://x/\n";
    for (int i = 0; i < 50000; ++i)
        junk += "junk\n";
    WebcamCatalogue catalogue = WebcamCatalogue::Shipped();
    const std::vector<std::string> warnings = ApplyUserWebcams(catalogue, junk);
    // The cap on the warnings told, plus one for the closing count.
    ASSERT_EQ(warnings.size(), std::size_t(kMaxUserFileWarnings + 1));
    // The expected text holds a backslash, an x and 1B as four visible characters in place of the
    // single escape byte, so a terminal showing the warning doesn't act on it.
    EXPECT_EQ(warnings[0], "line 2 skipped: \"\\x1B[2Jhttp://x/\" is not an http or https address");
    // 50000 lines of junk and the one bad address make 50001 skipped lines, less those told.
    EXPECT_EQ(warnings.back(),
              "and " + std::to_string(50001 - kMaxUserFileWarnings) + " more lines skipped");
}

// A file no list of addresses resembles is not read: one warning, and the table stays. A FIFO
// would otherwise wait for a writer for ever, and a large file of junk would give a warning a
// line. The 100 MB file is sparse and starts with a good row, which would be taken if anything
// were read.
TEST(WebcamAddresses, AFileTooLargeOrNotAFileIsNotRead) {
    const struct {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
        std::string warning;
    } cases[] = {
        {"100 MB",
         [](const std::filesystem::path& file) {
             test::WriteFile(file, "[3]\nPictureUrl=http://127.0.0.1/3.jpg\n");
             // Growing the file after the write keeps the good row at its start and fills the rest
             // with zero bytes that need no disk space.
             std::filesystem::resize_file(file, 100 * 1024 * 1024);
         },
         "the file is larger than 1 MB, which no list of webcams is; it is not read"},
        {"a FIFO", [](const std::filesystem::path& file) { test::MakeFifo(file); },
         "the file is a FIFO, not a file; it is not read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        const std::filesystem::path file = dir.path() / "webcams.ini";
        c.make(file);
        WebcamCatalogue catalogue = WebcamCatalogue::Shipped();
        std::vector<std::string> warnings;
        // Opening a FIFO for reading can block until a writer comes, so the call runs under a time
        // limit. The lambda fills the warnings and the catalogue by reference; if it doesn't
        // finish, the test has to end here instead of reading them.
        ASSERT_TRUE(test::EndsWithin(
            2000, [&] { warnings = ApplyUserWebcamsFile(catalogue, file.string()); }, {file}));
        EXPECT_EQ(warnings, std::vector<std::string>{c.warning});
        EXPECT_EQ(catalogue.Row(3).PictureUrl, WebcamCatalogue::Shipped().Row(3).PictureUrl);
    }
}

} // namespace
} // namespace orvenda
