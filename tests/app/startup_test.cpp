/*
 * Checks what happens before any window exists: how the program's arguments become a CommandLine,
 * and how LoadAtStartup fills a Settings object. The parser cases are tables of arguments with the
 * expected flags or error text, since ParseCommandLine reports a refusal in its error field. The
 * loading cases pass in the environment, the home lookup and the autostart entry, so a temporary
 * folder takes the place of the user's own. There a first start must write the settings before a
 * second one can read them back.
 */
#include "fakes/test_support.h"
#include "session/command_line.h"
#include "session/startup.h"
#include "settings/save_load.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace orvenda {
namespace {

namespace fs = std::filesystem;

TEST(CommandLine, HideOnlyAsTheExactFirstArgument) {
    const struct {
        // The last two members have defaults, so a row names them just when it expects refresh or
        // show. The rows with a repeated option show that giving the same mode twice is no
        // conflict.
        std::vector<std::string> args;
        bool hide, verbose, help, version, exit;
        bool refresh = false, show = false;
    } cases[] = {
        {{}, false, false, false, false, false},
        {{"/hide"}, true, false, false, false, false},
        {{"/hide", "--verbose"}, true, true, false, false, false},
        {{"/hide", "--help"}, true, false, true, false, false},
        {{"--version"}, false, false, false, true, false},
        {{"--exit"}, false, false, false, false, true},
        {{"--exit", "--verbose", "--exit"}, false, true, false, false, true},
        {{"--refresh"}, false, false, false, false, false, true, false},
        {{"--verbose", "--refresh", "--refresh"}, false, true, false, false, false, true, false},
        {{"--show"}, false, false, false, false, false, false, true},
    };
    for (const auto& c : cases) {
        const CommandLine cl = ParseCommandLine(c.args);
        // front() on an empty vector is undefined, so the row without arguments gets a label of
        // its own.
        SCOPED_TRACE(c.args.empty() ? "(none)" : c.args.front());
        EXPECT_EQ(cl.error, "");
        EXPECT_EQ(cl.hide, c.hide);
        EXPECT_EQ(cl.verbose, c.verbose);
        EXPECT_EQ(cl.help, c.help);
        EXPECT_EQ(cl.version, c.version);
        EXPECT_EQ(cl.exit, c.exit);
        EXPECT_EQ(cl.refresh, c.refresh);
        EXPECT_EQ(cl.show, c.show);
    }
}

TEST(CommandLine, UnknownOptionsStrayWordsAndTwoModesAreRefusedAndTheListIsTheNextArgument) {
    const struct {
        std::vector<std::string> args;
        std::string error;
        std::string list;
        // Tells an empty list from none: "--check-webcams" followed by "" gives true with an empty
        // text, while "--check-webcams" at the end gives false.
        bool listGiven;
    } cases[] = {
        {{"--bogus"}, "unknown option \"--bogus\"", "", false},
        {{"--check-webcams=5"}, "unknown option \"--check-webcams=5\"", "", false},
        {{"/hide", "-x", "--y"}, "unknown option \"-x\"", "", false},
        {{"-"}, "unknown option \"-\"", "", false},
        {{"--check-webcams", "-1"}, "", "-1", true}, // a list, and a malformed one
        {{"--check-webcams", ""}, "", "", true},
        {{"--check-webcams", "--verbose"}, "", "", false},
        {{"--check-webcams", "3,4", "--verbose"}, "", "3,4", true},
        {{"--check-webcams"}, "", "", false},
        // Words that are no option are refused, "/hide" out of its place among them.
        {{"--once", "foo"}, "unexpected argument \"foo\"", "", false},
        {{"hide", "/hide"}, "unexpected argument \"hide\"", "", false},
        {{"/HIDE"}, "unexpected argument \"/HIDE\"", "", false},
        {{"--verbose", "/hide"}, "unexpected argument \"/hide\"", "", false},
        {{"--check-webcams", "3", "4"}, "unexpected argument \"4\"", "3", true},
        // Modes exclude one another.
        {{"--once", "--check-webcams"},
         "--once and --check-webcams cannot be used together",
         "",
         false},
        {{"--exit", "--once"}, "--exit and --once cannot be used together", "", false},
        {{"/hide", "--exit"}, "/hide and --exit cannot be used together", "", false},
        {{"--refresh", "--show"}, "--refresh and --show cannot be used together", "", false},
        {{"/hide", "--refresh"}, "/hide and --refresh cannot be used together", "", false},
        {{"--show", "--exit"}, "--show and --exit cannot be used together", "", false},
        {{"--once", "--refresh"}, "--once and --refresh cannot be used together", "", false},
        {{"--refresh", "now"}, "unexpected argument \"now\"", "", false},
        {{"--check-webcams", "--show"},
         "--check-webcams and --show cannot be used together",
         "",
         false},
        {{"--check-webcams", "2", "--once"},
         "--check-webcams and --once cannot be used together",
         "2",
         true},
    };
    for (const auto& c : cases) {
        // Many rows begin with the same option, so the second argument is added to tell them apart
        // in a failure.
        SCOPED_TRACE(c.args.front() + (c.args.size() > 1 ? " " + c.args[1] : ""));
        const CommandLine cl = ParseCommandLine(c.args);
        EXPECT_EQ(cl.error, c.error);
        // The list is compared even where an error is expected: with "3" and then "4", the "4" is
        // refused but "3" has already been stored.
        EXPECT_EQ(cl.webcamList, c.list);
        EXPECT_EQ(cl.webcamListGiven, c.listGiven);
    }
}

TEST(CommandLine, TheHelpNamesEveryOption) {
    const std::string help = UsageText("orvenda");
    for (const char* option :
         {"/hide", "--verbose", "--exit", "--refresh", "--show", "--help", "--version"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
}

TEST(LoadAtStartup, AFirstRunMakesTheFoldersSavesTheDefaultsThenNotesTheWallpaper) {
    test::TempDir dir;
    // Both variables are set and the data folder is expected below XDG_DATA_HOME, which shows that
    // it goes before HOME.
    const Environment env{{"XDG_DATA_HOME", dir.str() + "data"}, {"HOME", dir.str()}};
    const AutostartEntry autostart{dir.str() + "autostart/orvenda.desktop", "/usr/bin/orvenda"};
    Settings settings;
    // A value other than the first-run default, so the 4 expected below can only come from
    // LoadAtStartup.
    settings.Layout = 1;
    // Starts as false, so the check fails both when the callback is not called and when it is
    // called before the settings file exists.
    bool settingsSavedBeforeKeep = false;

    LoadAtStartup(
        settings, env, PasswordDatabaseHome(), [&] { return autostart; },
        [&] { settingsSavedBeforeKeep = fs::exists(SettingsFilePath(settings)); });

    EXPECT_EQ(settings.DataFolder, dir.str() + "data/Orvenda/");
    // The folder names are appended directly, which relies on DataFolder ending in a slash.
    for (const char* sub : {"1", "4", "9"})
        EXPECT_TRUE(fs::is_directory(settings.DataFolder + sub));
    EXPECT_TRUE(settingsSavedBeforeKeep);
    EXPECT_EQ(settings.Layout, 4);
    EXPECT_EQ(settings.SlotWebcam, FirstRunDefaults().SlotWebcam);
    EXPECT_TRUE(fs::exists(autostart.Path));

    // A second start reads the file back.
    Settings again;
    LoadAtStartup(again, env, PasswordDatabaseHome(), [&] { return autostart; }, {});
    EXPECT_EQ(again.SlotWebcam, settings.SlotWebcam);
    EXPECT_EQ(again.Refresh, 1);
}

TEST(LoadAtStartup, ReportsAMissingHomeWithTheFixedMessage) {
    Settings settings;
    try {
        // The environment is empty and both home lookups return an empty text, so the result does
        // not depend on the account that runs the test.
        LoadAtStartup(
            settings, {}, [] { return std::string(); },
            [] { return CurrentAutostartEntry({}, [] { return std::string(); }); }, {});
        // Without this a call that throws nothing would pass, as the check of the message sits in
        // the handler.
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), kDataFolderNotFound);
    }
}

} // namespace
} // namespace orvenda
