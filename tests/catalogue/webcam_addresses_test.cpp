// Corrections of webcam addresses from "webcams.ini": good rows taken, everything else skipped
// with a warning, never a failure.
#include "catalogue/webcam_addresses.h"

#include "fakes/test_support.h"

#include <gtest/gtest.h>

namespace orvenda {
namespace {

TEST(WebcamAddresses, StartAsTheTable) {
    const WebcamAddresses addresses;
    for (int i = 0; i < WebcamCount; ++i) {
        EXPECT_EQ(addresses.Of(i).PictureUrl, WebcamTable()[i].PictureUrl);
        EXPECT_EQ(addresses.Of(i).RefererUrl, WebcamTable()[i].RefererUrl);
    }
    EXPECT_EQ(addresses.Of(-1).PictureUrl, WebcamTable()[0].PictureUrl) << "guarded";
    EXPECT_EQ(addresses.Of(WebcamCount).PictureUrl, WebcamTable()[0].PictureUrl);
}

TEST(WebcamAddresses, GoodRowsAreTakenAndEveryBadLineIsSkippedWithAWarning) {
    WebcamAddresses addresses;
    const std::vector<std::string> warnings =
        addresses.Apply("; mended by hand\n"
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
                        "[500]\n"                               // 15: outside the table
                        "PictureUrl=http://127.0.0.1/500.jpg\n" // in the skipped section: silent
                        "[-1]\n"                                // 17
                        "[twelve]\n"                            // 18
                        "[102\n"                                // 19: no closing bracket
                        "PictureUrl=http://127.0.0.1/x.jpg\n"
                        "[102]\n"
                        "PictureUrl=http://127.0.0.1/last.jpg\n");
    EXPECT_EQ(addresses.Of(5).PictureUrl, "http://127.0.0.1:8080/five.jpg");
    EXPECT_EQ(addresses.Of(5).RefererUrl, "https://example.org/page");
    EXPECT_EQ(addresses.Of(0).PictureUrl, "HTTPS://cams.example/0.jpg");
    EXPECT_EQ(addresses.Of(0).RefererUrl, "");
    EXPECT_EQ(addresses.Of(7).PictureUrl, WebcamTable()[7].PictureUrl);
    EXPECT_EQ(addresses.Of(7).RefererUrl, WebcamTable()[7].RefererUrl);
    EXPECT_EQ(addresses.Of(102).PictureUrl, "http://127.0.0.1/last.jpg");
    for (int i : {1, 6, 101})
        EXPECT_EQ(addresses.Of(i).PictureUrl, WebcamTable()[i].PictureUrl) << i;

    std::vector<int> lines;
    for (const std::string& w : warnings) {
        ASSERT_EQ(w.rfind("line ", 0), 0u) << w;
        lines.push_back(std::stoi(w.substr(5)));
    }
    EXPECT_EQ(lines, (std::vector<int>{10, 11, 12, 13, 14, 15, 17, 18, 19}));
}

// Found by fuzzing: a carriage return inside a value would reach the request line.
TEST(WebcamAddresses, AddressesWithBlanksOrControlCharactersAreRefused) {
    const std::vector<std::string> values = {
        "http://127.0.0.1/a.jpg\r[5]", "http://127.0.0.1/a b.jpg", "http://127.0.0.1/\x7f.jpg",
        "http://127.0.0.1/a.jpg\tx"};
    for (const std::string& value : values) {
        WebcamAddresses addresses;
        const auto warnings = addresses.Apply("[4]\nPictureUrl=" + value + "\n");
        EXPECT_EQ(warnings.size(), 1u) << value;
        EXPECT_EQ(addresses.Of(4).PictureUrl, WebcamTable()[4].PictureUrl) << value;
    }
}

TEST(WebcamAddresses, AMissingFileChangesNothing) {
    test::TempDir dir;
    WebcamAddresses addresses;
    EXPECT_TRUE(addresses.ApplyFile(dir.str() + "webcams.ini").empty());
    test::WriteFile(dir.path() / "webcams.ini", "[3]\nPictureUrl=http://127.0.0.1/3.jpg\n");
    EXPECT_TRUE(addresses.ApplyFile(dir.str() + "webcams.ini").empty());
    EXPECT_EQ(addresses.Of(3).PictureUrl, "http://127.0.0.1/3.jpg");
}

} // namespace
} // namespace orvenda
