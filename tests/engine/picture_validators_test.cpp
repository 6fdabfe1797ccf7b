// The validators of a cached picture: read from an answer, sent back, and kept beside the
// picture only for as long as the picture is the one they came with.
#include "engine/picture_validators.h"
#include "fakes/test_support.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

namespace orvenda {
namespace {

namespace fs = std::filesystem;

// Adds the lines in the order given, which matters because a later status line begins a new
// answer. Lines may come with or without their line end.
ResponseHeaders HeadersOf(std::initializer_list<std::string> lines) {
    ResponseHeaders headers;
    for (const std::string& line : lines)
        headers.AddLine(line);
    return headers;
}

// A value is kept with its quotes and W/ prefix, since it has to go back as it came; only the
// blanks around it are dropped. A field that is missing or refused comes out empty without
// affecting the other one.
TEST(PictureValidators, AreReadFromTheFinalAnswerExactlyAsSent) {
    // With its quotes this is 1102 characters long. It is used as a Last-Modified value, so in the
    // last case one field is refused for its length and the other for its control character.
    const std::string longTag = "\"" + std::string(1100, 'a') + "\"";
    const struct {
        const char* what;
        ResponseHeaders headers;
        PictureValidators expected;
    } cases[] = {
        {"both",
         HeadersOf({"HTTP/1.1 200 OK\r\n", "ETag: \"5f-1a\"\r\n",
                    "Last-Modified: Tue, 15 Dec 2026 10:00:00 GMT\r\n", "\r\n"}),
         {"\"5f-1a\"", "Tue, 15 Dec 2026 10:00:00 GMT"}},
        {"names in any case, a weak tag, blanks around",
         HeadersOf({"HTTP/1.1 200 OK", "etag:   W/\"x y\"  ",
                    "LAST-MODIFIED:Mon, 01 Jan 2024 00:00:00 GMT"}),
         {"W/\"x y\"", "Mon, 01 Jan 2024 00:00:00 GMT"}},
        {"only the answer after an interim one",
         HeadersOf({"HTTP/1.1 100 Continue", "ETag: \"interim\"", "", "HTTP/1.1 200 OK",
                    "Last-Modified: Mon, 01 Jan 2024 00:00:00 GMT"}),
         {"", "Mon, 01 Jan 2024 00:00:00 GMT"}},
        {"none", HeadersOf({"HTTP/1.1 200 OK", "Content-Type: image/jpeg"}), {}},
        {"a control character or an endless tag is not sent back",
         HeadersOf({"HTTP/1.1 200 OK", "ETag: \"a\x01b\"", "Last-Modified: " + longTag}),
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ValidatorsOf(c.headers), c.expected);
    }
}

// The tag becomes If-None-Match and the date If-Modified-Since, in that order, and an empty field
// adds no header. With neither, the request is an ordinary one that asks for the whole picture.
TEST(PictureValidators, AskForTheResourceOnlyIfItChanged) {
    const std::string date = "Tue, 15 Dec 2026 10:00:00 GMT";
    EXPECT_EQ(ConditionalRequestHeaders({"\"t\"", date}),
              (std::vector<std::string>{"If-None-Match: \"t\"", "If-Modified-Since: " + date}));
    EXPECT_EQ(ConditionalRequestHeaders({"\"t\"", ""}),
              std::vector<std::string>{"If-None-Match: \"t\""});
    EXPECT_EQ(ConditionalRequestHeaders({"", date}),
              std::vector<std::string>{"If-Modified-Since: " + date});
    EXPECT_TRUE(ConditionalRequestHeaders({}).empty());
    EXPECT_TRUE(ConditionalRequestHeaders({"\"a\"\r\nX-Injected: 1", ""}).empty())
        << "a value that would end the line is never sent";
}

// The merge goes field by field: an empty field in the answer leaves the old value, so a new tag
// alone is paired with the date already held.
TEST(PictureValidators, A304RenewsOnlyWhatItSends) {
    const PictureValidators sent{"\"old\"", "Mon, 01 Jan 2024 00:00:00 GMT"};
    EXPECT_EQ(RenewedBy(sent, {}), sent);
    EXPECT_EQ(RenewedBy(sent, {"\"new\"", ""}),
              (PictureValidators{"\"new\"", "Mon, 01 Jan 2024 00:00:00 GMT"}));
}

// Every test gets its own folder with a real picture file in it, because validators are kept for a
// file that exists.
class KeptValidatorsTest : public ::testing::Test {
protected:
    KeptValidatorsTest() { test::WriteFile(picture, "picture bytes"); }

    // Must stay declared before picture, whose initialiser asks it for the path; members are
    // initialised in the order of declaration.
    test::TempDir dir;
    std::string picture = (dir.path() / "2.jpg").string();
    std::string url = "http://127.0.0.1:8080/cam.jpg";
    PictureValidators validators{"\"v1\"", "Tue, 15 Dec 2026 10:00:00 GMT"};
};

TEST_F(KeptValidatorsTest, AreReadBackForTheSamePictureAndAddress) {
    EXPECT_EQ(ValidatorsFileOf(picture), (dir.path() / "2.validators").string());
    ASSERT_TRUE(KeepValidators(picture, url, validators));
    EXPECT_EQ(KeptValidators(picture, url), validators);
    EXPECT_TRUE(KeptValidators(picture, "http://127.0.0.1:8080/other.jpg").Empty())
        << "another webcam's address";

    // A second call replaces the whole record: the tag reads back empty and \"v1\" does not linger
    // beside the new date.
    ASSERT_TRUE(KeepValidators(picture, url, {"", "Mon, 01 Jan 2024 00:00:00 GMT"}));
    EXPECT_EQ(KeptValidators(picture, url),
              (PictureValidators{"", "Mon, 01 Jan 2024 00:00:00 GMT"}));
}

// Whatever became of the picture since its validators were written, they are not sent for a
// picture they were not sent with.
TEST_F(KeptValidatorsTest, NoLongerApplyOnceThePictureIsAnotherFile) {
    // Each change defeats a simpler check. The renamed file has the same bytes, the rewritten one
    // the same length of 13, and the touched one differs in nothing but its times.
    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"a download renamed over it",
         [&] {
             test::WriteFile(picture + ".new", "picture bytes");
             std::rename((picture + ".new").c_str(), picture.c_str());
         }},
        {"rewritten in place with the same length",
         [&] { test::WriteFile(picture, "PICTURE bytes"); }},
        {"touched", [&] { ::utime(picture.c_str(), nullptr); }},
        {"removed", [&] { fs::remove(picture); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts the picture back after the previous case and keeps validators for it as it now is.
        // The check before the change shows that they did apply, so the empty result afterwards
        // comes from the change alone.
        test::WriteFile(picture, "picture bytes");
        ASSERT_TRUE(KeepValidators(picture, url, validators));
        ASSERT_EQ(KeptValidators(picture, url), validators);
        c.change();
        EXPECT_TRUE(KeptValidators(picture, url).Empty());
    }
}

// Follows the validators file itself: left in place when the same values are kept again, removed
// when the picture came with none, and removed on request.
TEST_F(KeptValidatorsTest, GoWithAPictureThatCameWithoutAndAreNotRewrittenWhenTheSame) {
    ASSERT_TRUE(KeepValidators(picture, url, validators));
    struct stat before {};
    ASSERT_EQ(::stat(ValidatorsFileOf(picture).c_str(), &before), 0);
    ASSERT_TRUE(KeepValidators(picture, url, validators));
    struct stat after {};
    ASSERT_EQ(::stat(ValidatorsFileOf(picture).c_str(), &after), 0);
    // A file written anew and renamed into place would have another inode number.
    EXPECT_EQ(after.st_ino, before.st_ino) << "a confirmed picture costs no write";

    // Empty validators count as success, and the old file has to go, or its values would be sent
    // for a picture that came without any.
    EXPECT_TRUE(KeepValidators(picture, url, {}));
    EXPECT_FALSE(fs::exists(ValidatorsFileOf(picture)));

    // The step before removed the file, so it is written again to give ForgetValidators something
    // to remove.
    ASSERT_TRUE(KeepValidators(picture, url, validators));
    ForgetValidators(picture);
    EXPECT_FALSE(fs::exists(ValidatorsFileOf(picture)));
    EXPECT_TRUE(KeptValidators(picture, url).Empty());
}

// A line break in the address or in a value would split the record, so the call returns false and
// writes no file at all, not even the fields that are sound.
TEST_F(KeptValidatorsTest, AnAddressOrValueThatCannotBeOneLineIsNotKept) {
    EXPECT_FALSE(KeepValidators(picture, "http://127.0.0.1/a\nb.jpg", validators));
    EXPECT_FALSE(KeepValidators(picture, url, {"\"a\r\nb\"", ""}));
    EXPECT_FALSE(fs::exists(ValidatorsFileOf(picture)));
    // Without a picture file there is nothing to tie the validators to, so keeping them fails too.
    EXPECT_FALSE(KeepValidators((dir.path() / "missing.jpg").string(), url, validators));
}

} // namespace
} // namespace orvenda
