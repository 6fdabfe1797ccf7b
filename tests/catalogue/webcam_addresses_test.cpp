// Corrections of webcam addresses from "webcams.ini": good rows taken, everything else skipped
// with a warning, never a failure.
#include "catalogue/webcam_addresses.h"

#include "fakes/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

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

// Lines of junk: the first few are told, then one count of the rest, however many; and what a
// line holds reaches a warning with its control bytes escaped.
TEST(WebcamAddresses, WarningsAreCappedAndEscaped) {
    std::string junk = "[5]\nPictureUrl=\x1b[2Jhttp://x/\n";
    for (int i = 0; i < 50000; ++i)
        junk += "junk\n";
    WebcamAddresses addresses;
    const std::vector<std::string> warnings = addresses.Apply(junk);
    ASSERT_EQ(warnings.size(), std::size_t(WebcamAddresses::kMaxWarnings + 1));
    EXPECT_EQ(warnings[0], "line 2 skipped: \"\\x1B[2Jhttp://x/\" is not an http or https address");
    EXPECT_EQ(warnings.back(), "and " + std::to_string(50001 - WebcamAddresses::kMaxWarnings) +
                                   " more lines skipped");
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
             std::filesystem::resize_file(file, 100 * 1024 * 1024);
         },
         "the file is larger than 1 MB, which no list of addresses is; it is not read"},
        {"a FIFO", [](const std::filesystem::path& file) { test::MakeFifo(file); },
         "the file is a FIFO, not a file; it is not read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        const std::filesystem::path file = dir.path() / "webcams.ini";
        c.make(file);
        WebcamAddresses addresses;
        std::vector<std::string> warnings;
        ASSERT_TRUE(
            test::EndsWithin(2000, [&] { warnings = addresses.ApplyFile(file.string()); }, {file}));
        EXPECT_EQ(warnings, std::vector<std::string>{c.warning});
        EXPECT_EQ(addresses.Of(3).PictureUrl, WebcamTable()[3].PictureUrl);
    }
}

} // namespace
} // namespace orvenda
