// Desktops that cannot run here (Plasma, sway, LXQt, LXDE): what reaches the D-Bus call or the
// command line, with hostile file names. Plasma's script is run by a real JavaScript engine
// against a stand-in of the desktop scripting objects.
#include "desktops/file_uri.h"
#include "desktops/pcmanfm_wallpaper.h"
#include "desktops/plasma_wallpaper.h"
#include "desktops/sway_wallpaper.h"

#include "fakes/test_support.h"
#include "composer/bmp_reader.h"
#include "composer/bmp_writer.h"
#include "wallpaper/desktop_test_util.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

#include <gtest/gtest.h>

#include <filesystem>

namespace orvenda {
namespace {

// Names that a quoting or encoding step could change: both kinds of quotes, backslashes, line
// breaks, shell expansions, text that would close a script call, the two Unicode line separators,
// and a percent sign beside non-ASCII bytes. The first is plain, as a control. Scripts, URIs,
// links and process arguments are all tested with this list, so a new entry has to be valid in
// each of those uses.
const std::vector<std::string> kHostilePaths = {
    "/home/u/plain.jpg",
    "/home/u/it's \"quoted\".jpg",
    "/home/u/back\\slash\\\\n.jpg",
    "/home/u/new\nline\r.jpg",
    "/home/u/$HOME ${x} `id` $(id).jpg",
    "/home/u/'); evil(); ('.jpg",
    "/home/u/\xe2\x80\xa8sep\xe2\x80\xa9.jpg", // U+2028, U+2029
    "/home/u/caf\xc3\xa9 100%.jpg",
};

// Runs script under node with two desktops that record every writeConfig call; returns the
// calls as [desktop, plugin, group, key, value] rows.
QJsonArray RunPlasmaScript(const std::string& script) {
    const std::string harness = R"JS(
var calls = [];
function print(s) { calls.push(["print", String(s)]); }
function makeDesktop(i) {
  return { wallpaperPlugin: "org.kde.desktopcontainment", currentConfigGroup: [],
           writeConfig: function (k, v) {
             calls.push([i, this.wallpaperPlugin, this.currentConfigGroup.join("/"), k, v]); } };
}
var theDesktops = [makeDesktop(0), makeDesktop(1)];
function desktops() { return theDesktops; }
)JS" + script + "\nprocess.stdout.write(JSON.stringify(calls));\n";
    const auto r = test::Run("node", {"-e", harness});
    // This check does not stop the test. Output that is not JSON becomes an empty array, which the
    // size checks of the callers then catch.
    EXPECT_EQ(r.exitCode, 0) << r.err << "\n" << script;
    return QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).array();
}

TEST(PlasmaScript, EveryDesktopGetsTheExactFileWhateverItsName) {
    if (!test::HaveProgram("node"))
        GTEST_SKIP() << "node (nodejs) is not installed";
    for (const auto& path : kHostilePaths) {
        for (const char* fill : {"0", "3"}) {
            const QJsonArray calls = RunPlasmaScript(PlasmaSetScript(path, fill));
            // Two desktops with two keys each give four rows. The asserted size also guards the
            // indexing below.
            ASSERT_EQ(calls.size(), 4) << path;
            // Rows 0 and 1 belong to desktop 0, rows 2 and 3 to desktop 1, hence i / 2.
            for (int i = 0; i < 4; ++i) {
                const QJsonArray call = calls[i].toArray();
                EXPECT_EQ(call[0].toInt(), i / 2);
                EXPECT_EQ(call[1].toString(), QStringLiteral("org.kde.image"));
                EXPECT_EQ(call[2].toString(), QStringLiteral("Wallpaper/org.kde.image/General"));
            }
            EXPECT_EQ(calls[0].toArray()[3].toString(), QStringLiteral("Image"));
            // Comparing with FileUriOf alone would accept a character lost in that function;
            // turning the URI back into the path shows that nothing was.
            const std::string uri = calls[0].toArray()[4].toString().toStdString();
            EXPECT_EQ(uri, FileUriOf(path));
            EXPECT_EQ(PathOfFileUri(uri), path);
            EXPECT_EQ(calls[1].toArray()[3].toString(), QStringLiteral("FillMode"));
            // toInt gives 0 for a JSON string, so the run with 3 proves that the mode is written
            // as a number.
            EXPECT_EQ(calls[1].toArray()[4].toInt(), std::stoi(fill));
        }
    }
}

TEST(PlasmaScript, StringLiteralsHoldAnyTextExactly) {
    if (!test::HaveProgram("node"))
        GTEST_SKIP() << "node (nodejs) is not installed";
    for (const auto& text : kHostilePaths) {
        // The row is "print" followed by the text, so the literal has gone through the engine's
        // own parser when column 1 is compared.
        const QJsonArray calls = RunPlasmaScript("print(" + JsStringLiteral(text) + ");");
        ASSERT_EQ(calls.size(), 1);
        EXPECT_EQ(calls[0].toArray()[1].toString().toStdString(), text);
    }
    const std::string literal = JsStringLiteral("a\"b\\c\nd\xe2\x80\xa8");
    EXPECT_EQ(literal, "\"a\\\"b\\\\c\\u000ad\\u2028\"");
}

// A wallpaper read back: nothing when file is nothing, else that file and style.
void ExpectWallpaper(const std::optional<CurrentWallpaper>& got,
                     const std::optional<std::string>& file,
                     const std::optional<std::string>& style, const std::string& what) {
    // When a file is expected, a style must be given as well, because both are dereferenced below.
    // The assertion leaves this helper, so got is read only if file is set too.
    ASSERT_EQ(got.has_value(), file.has_value()) << what;
    if (got) {
        EXPECT_EQ(got->file, *file) << what;
        EXPECT_EQ(got->style, *style) << what;
    }
}

// Runs the read script under node against desktops whose first image desktop holds image and
// fill; print() joins its texts with nothing between them, as plasmashell 5.27 does.
std::string RunPlasmaReadScript(const std::string& image, const std::string& fill,
                                bool anyImageDesktop = true) {
    // The image is quoted as a string, but fill goes in as bare JavaScript: "3" becomes a number
    // and "undefined" an unset value. The first desktop has another plugin and no readConfig at
    // all, so a script that reads it without looking at its plugin fails under node. Without an
    // image desktop the second one turns into a slideshow.
    const std::string harness = "var config = { Image: " + JsStringLiteral(image) +
                                ", FillMode: " + fill + " };\n" +
                                "var imagePlugin = " + (anyImageDesktop ? "true" : "false") +
                                ";\n" + R"JS(
var out = "";
function print(s) { out += String(s); }
function desktops() {
  return [{ wallpaperPlugin: "org.kde.color" },
          { wallpaperPlugin: imagePlugin ? "org.kde.image" : "org.kde.slideshow",
            readConfig: function (k) { return config[k]; } }];
}
)JS" + PlasmaReadScript() + "\nprocess.stdout.write(out);\n";
    const auto r = test::Run("node", {"-e", harness});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return r.out;
}

TEST(PlasmaScript, ReadScriptReplyGivesBackAnyPathAndEveryFillMode) {
    if (!test::HaveProgram("node"))
        GTEST_SKIP() << "node (nodejs) is not installed";
    for (const auto& path : kHostilePaths) {
        for (const bool asUri : {true, false}) {
            // URIs are tried with all the modes from 0 to 6 and plain paths with 0, 3 and 6, ten
            // runs of node for each name.
            for (int fill = 0; fill <= 6; fill += asUri ? 1 : 3) {
                // The setting may hold a URI or a bare path, and both have to come back as the
                // same path. A bare name with a percent sign must not be decoded as if it were a
                // URI.
                const std::string reply =
                    RunPlasmaReadScript(asUri ? FileUriOf(path) : path, std::to_string(fill));
                const auto current = ParsePlasmaReadReply(reply);
                ASSERT_TRUE(current) << reply;
                EXPECT_EQ(current->file, path) << reply;
                EXPECT_EQ(current->style, std::to_string(fill)) << reply;
            }
        }
    }
    EXPECT_EQ(ParsePlasmaReadReply(RunPlasmaReadScript("/a.png", "undefined"))->style, "2")
        << "an unset fill mode is Plasma's default";
    EXPECT_FALSE(ParsePlasmaReadReply(RunPlasmaReadScript("/a.png", "1", false)))
        << "no desktop shows an image";
}

TEST(PlasmaScript, OnlyTheExactReplyLineIsTaken) {
    // No file and no style mean that the reply has to be refused.
    struct Case {
        std::string reply;
        std::optional<std::string> file, style;
    };
    const Case cases[] = {
        {"Image=file%3A%2F%2F%2Fa%2520b.png FillMode=0", "/a b.png", "0"},
        {"Image=%2Fa%20b.png FillMode=6\n", "/a b.png", "6"},
        {"Image=%2Fa.png FillMode=", "/a.png", "2"},
        // Two print() calls joined as plasmashell 5.27 joins them, or on two lines.
        {"Image=file:///a.pngFillMode=0", {}, {}},
        {"Image=file:///a.png\nFillMode=0\n", {}, {}},
        {"Image=%2Fa.png FillMode=7", {}, {}},
        {"Image=%2Fa.png FillMode=0 ", {}, {}},
        {"Image=%2Fa.png FillMode=%30%30", {}, {}},
        {"Image=%2Fa%zz.png FillMode=0", {}, {}},
        {"Image=%2Fa.png%2 FillMode=0", {}, {}},
        {"Image=a.png FillMode=0", {}, {}},
        {"Image= FillMode=", {}, {}},
        {"x Image=%2Fa.png FillMode=0", {}, {}},
        {"Image=%2Fa.png FillMode=0\nImage=%2Fb.png FillMode=0", {}, {}},
        {"Widgets are locked", {}, {}},
    };
    for (const auto& c : cases)
        ExpectWallpaper(ParsePlasmaReadReply(c.reply), c.file, c.style, c.reply);
}

// Several screens: each screen once, whatever the number of desktops (activities) on it.
TEST(PlasmaScript, ScreensOfTheDesktops) {
    // A line holds the screen number, left, top, width and height. The repeated line for screen 0
    // must not add a third screen, and the blank line at the end is skipped. A negative position
    // is valid: a monitor may stand higher than the one at the origin.
    const auto screens = ParsePlasmaScreens("0 0 0 1920 1080\n1 1920 -200 1080 1920\n"
                                            "0 0 0 1920 1080\n\n");
    ASSERT_EQ(screens.size(), 2u);
    EXPECT_EQ(screens[0].name, "screen0");
    EXPECT_EQ(screens[1].name, "screen1");
    EXPECT_EQ(
        (std::vector<int>{screens[1].left, screens[1].top, screens[1].width, screens[1].height}),
        (std::vector<int>{1920, -200, 1080, 1920}));
    // No screen at all is an error, not an empty list. So are a missing or extra field, a screen
    // number that is negative or not a number, and a width of 0.
    for (const char* bad : {"", "\n", "0 0 0 1920\n", "x 0 0 10 10\n", "0 0 0 0 10\n",
                            "0 0 0 10 10 extra\n", "-1 0 0 10 10\n"})
        EXPECT_THROW(ParsePlasmaScreens(bad), std::runtime_error) << bad;
}

TEST(PlasmaWallpaper, SetsThroughTheScriptCallAndRefusesBadModes) {
    // Collects each script instead of sending it, and the empty reply stands for a call that went
    // well.
    std::vector<std::string> scripts;
    PlasmaWallpaper plasma(
        [&scripts](const std::string& s) {
            scripts.push_back(s);
            return std::string();
        },
        [] { return true; }, "/nonexistent");
    plasma.Set("/home/u/a.jpg", plasma.StyleFor(true));
    ASSERT_EQ(scripts.size(), 1u);
    EXPECT_EQ(scripts[0], PlasmaSetScript("/home/u/a.jpg", "3"));
    // A mode is refused before any script is sent, which the unchanged count below confirms. The
    // mode is placed in the script without quotes, so only the known numbers may pass.
    EXPECT_THROW(plasma.Set("/home/u/a.jpg", "3; evil()"), std::runtime_error);
    EXPECT_THROW(plasma.Set("/home/u/a.jpg", "7"), std::runtime_error);
    EXPECT_EQ(scripts.size(), 1u);

    // An error raised by the script call has to reach the caller of Set, who would otherwise take
    // the wallpaper as shown.
    PlasmaWallpaper refusing(
        [](const std::string&) -> std::string { throw std::runtime_error("Widgets are locked"); },
        [] { return true; }, "/nonexistent");
    EXPECT_THROW(refusing.Set("/home/u/a.jpg", "0"), std::runtime_error);
}

TEST(PlasmaWallpaper, AnUnreadableReplyNotesNothingAndAnEmptyOneReadsTheFile) {
    test::TempDir dir;
    const auto file = dir.path() / "plasma-org.kde.plasma.desktop-appletsrc";
    // The file names another picture than the replies do, so each result tells which source it was
    // read from.
    test::WriteFile(file, "[Containments][7][Wallpaper][org.kde.image][General]\n"
                          "FillMode=3\nImage=file:///home/u/from-file.png\n");
    auto replying = [&file](std::string reply) {
        // The reply is captured by value because the returned object calls the lambda after
        // replying has ended.
        return PlasmaWallpaper([reply](const std::string&) { return reply; }, [] { return true; },
                               file.string());
    };
    // A reply that has text but cannot be read gives nothing, although the file would have an
    // answer; only the empty reply below leads to the file.
    EXPECT_FALSE(replying("Image=file:///home/u/a.pngFillMode=3").ReadCurrent());
    EXPECT_EQ(replying("Image=%2Fhome%2Fu%2Fa.png FillMode=1").ReadCurrent()->file,
              "/home/u/a.png");
    EXPECT_EQ(replying("").ReadCurrent()->file, "/home/u/from-file.png");
}

TEST(PlasmaWallpaper, OlderShellsAreReadFromTheAppletsFile) {
    test::TempDir dir;
    const auto file = dir.path() / "plasma-org.kde.plasma.desktop-appletsrc";
    // The panel's group has no wallpaper and is passed over, and of the two image groups the
    // earlier one counts. FillMode stands before Image, so a reader must not expect the keys in a
    // fixed order.
    test::WriteFile(file, "[Containments][1]\nplugin=org.kde.panel\n\n"
                          "[Containments][7][Wallpaper][org.kde.image][General]\n"
                          "FillMode=3\nImage=file:///home/u/Pictures/tile%20me.png\n\n"
                          "[Containments][9][Wallpaper][org.kde.image][General]\n"
                          "Image=file:///home/u/other.png\n");
    PlasmaWallpaper plasma([](const std::string&) { return std::string(); }, [] { return true; },
                           file.string());
    const auto current = plasma.ReadCurrent();
    ASSERT_TRUE(current);
    EXPECT_EQ(current->file, "/home/u/Pictures/tile me.png");
    EXPECT_EQ(current->style, "3");

    // An image without the file scheme is taken as it stands, space included, and a missing
    // FillMode reads as 2.
    test::WriteFile(file, "[Containments][9][Wallpaper][org.kde.image][General]\n"
                          "Image=/home/u/plain path.png\n");
    EXPECT_EQ(ReadPlasmaAppletsrc(file.string())->file, "/home/u/plain path.png");
    EXPECT_EQ(ReadPlasmaAppletsrc(file.string())->style, "2") << "Plasma's default fill";
    // A missing file means no known wallpaper, not an error.
    EXPECT_FALSE(ReadPlasmaAppletsrc((dir.path() / "missing").string()));
}

// Stands in for running programs and keeps only the last command, so a test checks it before the
// next one overwrites it.
struct Recorder {
    std::string program;
    std::vector<std::string> args;
    // Read when a command runs, so a test can make later commands fail by changing it after the
    // runner was handed over.
    int exitCode = 0;
    ProgramRunner Runner() {
        // The runner points back at this object, which therefore has to outlive the wallpaper
        // object and stay where it is.
        return [this](const std::string& p, const std::vector<std::string>& a) {
            program = p;
            args = a;
            return exitCode;
        };
    }
};

// Answers every query as if the program had failed, for tests that do not read the configuration.
ProgramOutput NoOutput() {
    return [](const std::string&, const std::vector<std::string>&) -> std::optional<std::string> {
        return std::nullopt;
    };
}

TEST(SwayWallpaper, PlainPathsGoStraightOtherwiseThroughAPlainLink) {
    test::TempDir dir;
    const std::string links = dir.str() + "links";
    Recorder rec;
    SwayWallpaper sway(true, links, "/home/u", rec.Runner(), NoOutput(),
                       [](const std::string&) { return true; });
    ASSERT_TRUE(sway.Available());

    // A path made of plain characters is handed over as it is, without a link.
    sway.Set("/home/u/Pictures/sea-1.jpg", sway.StyleFor(false));
    EXPECT_EQ(rec.program, "swaymsg");
    EXPECT_EQ(rec.args, (std::vector<std::string>{"output", "*", "bg", "/home/u/Pictures/sea-1.jpg",
                                                  "stretch"}));
    for (const auto& path : kHostilePaths) {
        // Plain names take the direct way tested above; the rest need a link.
        if (SwayWallpaper::IsPlainPath(path))
            continue;
        sway.Set(path, sway.StyleFor(true));
        ASSERT_EQ(rec.args.size(), 5u);
        EXPECT_EQ(rec.args[4], "tile");
        // The file is the fourth argument, after output, * and bg. What sway gets must itself be a
        // plain path, lie in the links folder and lead to the exact name.
        const std::string handed = rec.args[3];
        EXPECT_TRUE(SwayWallpaper::IsPlainPath(handed)) << handed;
        EXPECT_EQ(handed.rfind(links + "/", 0), 0u) << handed;
        // read_symlink returns the stored target without following it, so these pictures need not
        // exist.
        EXPECT_EQ(std::filesystem::read_symlink(handed).string(), path);
    }
    // The recorder still reports success here, so both refusals come from Set itself: one for a
    // relative path, one for a mode followed by more text.
    EXPECT_THROW(sway.Set("relative.jpg", "tile"), std::runtime_error);
    EXPECT_THROW(sway.Set("/a.jpg", "tile; exec evil"), std::runtime_error);
    // From here on each command fails, and Set has to turn the exit code into an exception.
    rec.exitCode = 1;
    EXPECT_THROW(sway.Set("/a.jpg", "tile"), std::runtime_error);

    SwayWallpaper oddFolder(true, dir.str() + "odd folder", "/home/u", rec.Runner(), NoOutput(),
                            [](const std::string&) { return true; });
    EXPECT_THROW(oddFolder.Set("/home/u/a b.jpg", "fill"), std::runtime_error);
    // Without the socket the backend is unavailable even though the program is found.
    EXPECT_FALSE(SwayWallpaper(false, links, "/home/u", rec.Runner(), NoOutput(),
                               [](const std::string&) { return true; })
                     .Available())
        << "no sway socket";
}

TEST(SwayWallpaper, BackgroundOfTheLoadedConfiguration) {
    // A case without file and style expects that no picture is found.
    struct Case {
        const char* what;
        std::string config;
        std::optional<std::string> file, style;
    };
    // The order of commands matters in several cases: a later command for all outputs replaces an
    // earlier one, even if that means a solid colour and so no picture, while a named output
    // counts only when none is for all. Modes come back in lower case with the fallback colour
    // kept, so FIT #203040 reads as "fit #203040". $wallpaper begins with $wall, and ~ becomes the
    // home folder given to the call, so $wall yields /home/u/walls/x.png.
    const Case cases[] = {
        {"plain", "output * bg /usr/share/backgrounds/sway/blue.png fill\n",
         "/usr/share/backgrounds/sway/blue.png", "fill"},
        {"quoted, with a fallback colour and other subcommands",
         "output HEADLESS-1 mode 800x600\noutput * resolution 800x600 background "
         "\"/home/u/My Pictures/a b.png\" FIT #203040\n",
         "/home/u/My Pictures/a b.png", "fit #203040"},
        {"unquoted words before the mode make up the file", "output * bg /home/u/a b.png center\n",
         "/home/u/a b.png", "center"},
        {"variables, longest name first, and ~",
         "set $wall ~/walls/x.png\nset $wallpaper /nope.png\n  output * bg $wall tile\n",
         "/home/u/walls/x.png", "tile"},
        {"block form", "output * {\n    mode 800x600\n    bg '/home/u/it is.jpg' stretch\n}\n",
         "/home/u/it is.jpg", "stretch"},
        {"the last command for every output wins over named ones",
         "output * bg /a.png fill\noutput DP-1 bg /b.png fit\noutput * bg /c.png tile\n", "/c.png",
         "tile"},
        {"a named output when none is for all", "output DP-1 bg /b.png fit\n", "/b.png", "fit"},
        {"comments", "# output * bg /a.png fill\n", {}, {}},
        {"a solid colour after a picture",
         "output * bg /a.png fill\noutput * bg #102030 solid_color\n",
         {},
         {}},
        {"relative file", "output * bg walls/a.png fill\n", {}, {}},
        {"no mode", "output * bg /a.png\n", {}, {}},
        {"no background", "output * mode 800x600\nbar {\n  position top\n}\n", {}, {}},
    };
    for (const auto& c : cases)
        ExpectWallpaper(SwayConfigBackground(c.config, "/home/u"), c.file, c.style, c.what);
}

TEST(SwayWallpaper, ReadsTheConfigurationThroughSwaymsgAndSetsItsStyleBack) {
    std::vector<std::string> asked;
    // The quotes and the line feed are escaped inside the JSON, so the configuration is one line
    // with a quoted file name once it is decoded.
    std::optional<std::string> reply =
        R"({"config": "output * bg \"/home/u/sea 1.png\" fit #102030\n"})";
    // Captures by reference, so assigning to reply further down changes what the next query
    // returns.
    auto output = [&](const std::string& program, const std::vector<std::string>& args) {
        asked.push_back(program);
        asked.insert(asked.end(), args.begin(), args.end());
        return reply;
    };
    Recorder rec;
    test::TempDir dir;
    SwayWallpaper sway(true, dir.str() + "links", "/home/u", rec.Runner(), output,
                       [](const std::string&) { return true; });
    const auto current = sway.ReadCurrent();
    EXPECT_EQ(asked, (std::vector<std::string>{"swaymsg", "-r", "-t", "get_config"}));
    ASSERT_TRUE(current);
    EXPECT_EQ(current->file, "/home/u/sea 1.png");
    // A style that was read has to be valid for setting too, or the user's background could not be
    // shown again.
    ASSERT_TRUE(sway.IsStyle(current->style)) << current->style;
    // The mode and its colour are one style text but two arguments on the command line.
    sway.Set("/home/u/sea.png", current->style);
    EXPECT_EQ(rec.args,
              (std::vector<std::string>{"output", "*", "bg", "/home/u/sea.png", "fit", "#102030"}));
    // The form is strict: six digits in the colour, one space before it, lower case, and no
    // solid_color, which shows no picture.
    for (const char* bad : {"fit #1020", "fit  #102030", "fill; exec x", "Fit", "solid_color"})
        EXPECT_FALSE(sway.IsStyle(bad)) << bad;
    reply = std::nullopt;
    // A failed query or an unreadable answer throws, which keeps it apart from a configuration
    // that has no background.
    EXPECT_THROW(sway.ReadCurrent(), std::runtime_error);
    reply = "not json";
    EXPECT_THROW(sway.ReadCurrent(), std::runtime_error);
}

// Where each active output lies in device pixels: sway's layout is in logical pixels, scaled
// by each output's own factor; an output that is off takes no part of a spanning picture.
TEST(SwayWallpaper, ActiveOutputsInDevicePixels) {
    // Position and size are both multiplied: eDP-1 at 1920, 120 with 720 by 1280 and a factor of 2
    // becomes 3840, 240 with 1440 by 2560. The inactive output between the two must not leave an
    // entry.
    const auto outputs = SwayWallpaper::ActiveOutputs(R"([
        {"name": "DP-1", "active": true, "scale": 1.0,
         "rect": {"x": 0, "y": 0, "width": 1920, "height": 1080}},
        {"name": "HDMI-A-1", "active": false, "scale": 1.0,
         "rect": {"x": 0, "y": 0, "width": 0, "height": 0}},
        {"name": "eDP-1", "active": true, "scale": 2.0,
         "rect": {"x": 1920, "y": 120, "width": 720, "height": 1280}}])");
    ASSERT_EQ(outputs.size(), 2u);
    EXPECT_EQ(outputs[0].name, "DP-1");
    EXPECT_EQ(outputs[1].name, "eDP-1");
    EXPECT_EQ(
        (std::vector<int>{outputs[1].left, outputs[1].top, outputs[1].width, outputs[1].height}),
        (std::vector<int>{3840, 240, 1440, 2560}));
    // A list without any active output is refused like malformed input, so a caller never gets an
    // empty result.
    for (const char* bad : {"", "{}", "[]", R"([{"name": "DP-1", "active": false}])"})
        EXPECT_THROW(SwayWallpaper::ActiveOutputs(bad), std::runtime_error) << bad;
}

TEST(PcmanfmWallpaper, LxqtAndLxdeCommandLines) {
    Recorder rec;
    auto found = [](const std::string&) { return true; };
    PcmanfmWallpaper lxqt(PcmanfmWallpaper::Flavour::Lxqt, "/cfg", rec.Runner(), found);
    // The name contains text that looks like an option and a shell substitution. Joined to
    // --set-wallpaper= in a single argument, it can only be read as the value.
    const std::string hostile = "/home/u/--wallpaper-mode=color $(id).jpg";
    lxqt.Set(hostile, lxqt.StyleFor(true));
    EXPECT_EQ(rec.program, "pcmanfm-qt");
    EXPECT_EQ(rec.args,
              (std::vector<std::string>{"--set-wallpaper=" + hostile, "--wallpaper-mode=tile"}));
    PcmanfmWallpaper lxde(PcmanfmWallpaper::Flavour::Lxde, "/cfg", rec.Runner(), found);
    lxde.Set("/a b.jpg", lxde.StyleFor(false));
    EXPECT_EQ(rec.program, "pcmanfm");
    EXPECT_EQ(rec.args,
              (std::vector<std::string>{"--set-wallpaper=/a b.jpg", "--wallpaper-mode=stretch"}));
    // The two programs know different modes, so a style has to be checked against the right
    // flavour.
    EXPECT_TRUE(lxde.IsStyle("crop"));
    EXPECT_FALSE(lxqt.IsStyle("crop"));
    EXPECT_THROW(lxde.Set("rel.jpg", "tile"), std::runtime_error);
    rec.exitCode = 2;
    EXPECT_THROW(lxde.Set("/a.jpg", "tile"), std::runtime_error);
}

TEST(PcmanfmWallpaper, CurrentWallpaperFromTheSettingsFiles) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.path() / "pcmanfm-qt" / "lxqt");
    std::filesystem::create_directories(dir.path() / "pcmanfm" / "LXDE");
    // Another section comes first, and the keys have to be found under Desktop.
    test::WriteFile(dir.path() / "pcmanfm-qt" / "lxqt" / "settings.conf",
                    "[Behavior]\nx=1\n\n[Desktop]\nBgColor=#000000\n"
                    "Wallpaper=/usr/share/lxqt/wallpapers/kde-plasma.png\nWallpaperMode=zoom\n");
    // LXDE has its own file, with keys in lower case and here with the mode before the picture.
    test::WriteFile(dir.path() / "pcmanfm" / "LXDE" / "desktop-items-0.conf",
                    "[*]\nwallpaper_mode=crop\nwallpaper=/home/u/my pic.jpg\n");
    // An empty runner: the current wallpaper is read from the files without starting a program.
    auto none = ProgramRunner();
    auto found = [](const std::string&) { return true; };
    const auto lxqt =
        PcmanfmWallpaper(PcmanfmWallpaper::Flavour::Lxqt, dir.path().string(), none, found)
            .ReadCurrent();
    ASSERT_TRUE(lxqt);
    EXPECT_EQ(lxqt->file, "/usr/share/lxqt/wallpapers/kde-plasma.png");
    EXPECT_EQ(lxqt->style, "zoom");
    const auto lxde =
        PcmanfmWallpaper(PcmanfmWallpaper::Flavour::Lxde, dir.path().string(), none, found)
            .ReadCurrent();
    ASSERT_TRUE(lxde);
    EXPECT_EQ(lxde->file, "/home/u/my pic.jpg");
    EXPECT_EQ(lxde->style, "crop");
    EXPECT_FALSE(PcmanfmWallpaper(PcmanfmWallpaper::Flavour::Lxqt, "/nonexistent", none, found)
                     .ReadCurrent());
}

TEST(PcmanfmWallpaper, LxqtShowsAStretchedPictureInTheModeOfItsSettingsFile) {
    test::TempDir dir;
    const auto conf = dir.path() / "pcmanfm-qt" / "lxqt" / "settings.conf";
    std::filesystem::create_directories(conf.parent_path());
    auto found = [](const std::string&) { return true; };
    PcmanfmWallpaper lxqt(PcmanfmWallpaper::Flavour::Lxqt, dir.path().string(), ProgramRunner(),
                          found);
    PcmanfmWallpaper lxde(PcmanfmWallpaper::Flavour::Lxde, dir.path().string(), ProgramRunner(),
                          found);
    EXPECT_EQ(lxqt.StyleFor(false), "stretch") << "no settings file";
    // The same object sees the file change in each turn, so the mode must be read afresh and not
    // kept from construction. A tiled picture stays in tile mode whatever the file says.
    for (const char* mode : {"stretch", "fit", "center", "tile", "zoom"}) {
        test::WriteFile(conf,
                        std::string("[Desktop]\nWallpaper=/a.png\nWallpaperMode=") + mode + "\n");
        EXPECT_EQ(lxqt.StyleFor(false), mode);
        EXPECT_EQ(lxqt.StyleFor(true), "tile");
        EXPECT_EQ(lxqt.ReadCurrent()->style, mode);
    }
    // The mode none cannot show a picture, so a new one falls back to stretch, and the file still
    // named there does not count as the current wallpaper.
    test::WriteFile(conf, "[Desktop]\nWallpaper=/a.png\nWallpaperMode=none\n");
    EXPECT_EQ(lxqt.StyleFor(false), "stretch");
    EXPECT_FALSE(lxqt.ReadCurrent()) << "the desktop shows its colour only";
    // LXDE does not follow the LXQt file, which exists at this point with the mode none.
    EXPECT_EQ(lxde.StyleFor(false), "stretch");
}

// One picture over all monitors goes in the mode of the settings file, since pcmanfm-qt lays it
// over their bounding box; with its per-screen option, which draws a picture on each monitor
// on its own, the largest monitor's part does, except in tile mode, which ignores the option.
TEST(PcmanfmWallpaper, LxqtSpansInTheUsersModeOrHandsTheLargestMonitorsPartPerScreen) {
    test::TempDir dir;
    const auto conf = dir.path() / "pcmanfm-qt" / "lxqt" / "settings.conf";
    std::filesystem::create_directories(conf.parent_path());
    // 30x20, each pixel's red its column and green its row from the top.
    const std::string file = dir.str() + "ready-a.bmp", part = dir.str() + "ready-a-DP-2.bmp";
    // Filled from row 19 down to 0 because the writer expects the bottom row first, while green
    // holds the row as counted from the top.
    std::vector<Pixel> pixels;
    for (int row = 19; row >= 0; --row)
        for (int x = 0; x < 30; ++x)
            pixels.push_back(MakePixel(unsigned(x), unsigned(row), 0));
    WriteBmpReplacing(file, 30, 20, pixels.data());
    // Together the monitors span 100 to 130 across and 50 to 70 down, which is exactly the 30 by
    // 20 picture. DP-2 is the larger with 320 pixels against 200, and its part starts at column
    // 110 - 100 = 10 and row 54 - 50 = 4.
    std::vector<NamedMonitor> monitors = {{"DP-1", 100, 50, 10, 20}, {"DP-2", 110, 54, 20, 16}};
    Recorder rec;
    PcmanfmWallpaper lxqt(
        PcmanfmWallpaper::Flavour::Lxqt, dir.path().string(), rec.Runner(),
        [](const std::string&) { return true; }, [&monitors] { return monitors; });
    // partHanded tells whether the cut-out file or the whole picture has to be on the command
    // line.
    struct Case {
        const char* settings;
        bool partHanded;
        const char* mode;
    };
    // Only the last two cases hand over a part: the option is on, written as true or as 1, and the
    // mode is not tile. The last also shows none replaced by stretch.
    for (const Case& c : {Case{"WallpaperMode=zoom\n", false, "zoom"},
                          Case{"WallpaperMode=fit\nPerScreenWallpaper=false\n", false, "fit"},
                          Case{"WallpaperMode=tile\nPerScreenWallpaper=true\n", false, "tile"},
                          Case{"WallpaperMode=center\nPerScreenWallpaper=true\n", true, "center"},
                          Case{"WallpaperMode=none\nPerScreenWallpaper=1\n", true, "stretch"}}) {
        test::WriteFile(conf, std::string("[Desktop]\nWallpaper=/u.png\n") + c.settings);
        lxqt.Set(file, lxqt.SpanningStyle());
        EXPECT_EQ(rec.args,
                  (std::vector<std::string>{"--set-wallpaper=" + (c.partHanded ? part : file),
                                            std::string("--wallpaper-mode=") + c.mode}))
            << c.settings;
        EXPECT_EQ(std::filesystem::exists(part), c.partHanded) << c.settings;
    }
    // The part left by the last case is read back. Rows count from the bottom, so row 15 of 16 is
    // the top one and starts with picture pixel 10, 4; the opposite corner is 10 + 19 = 29 and 4 +
    // 15 = 19.
    BmpFile cut(part);
    ASSERT_EQ(cut.Width(), 20);
    ASSERT_EQ(cut.Height(), 16);
    EXPECT_EQ(cut.Row(15)[0], MakePixel(10, 4, 0)) << "top left";
    EXPECT_EQ(cut.Row(0)[19], MakePixel(29, 19, 0)) << "bottom right";

    lxqt.Set(file, "fit");
    EXPECT_FALSE(std::filesystem::exists(part)) << "removed once another picture shows";
    // The backend asks for the monitors through a reference to this list, so its next Set sees
    // DP-1 alone. The per-screen option is still on in the file, yet the whole picture is handed
    // over.
    monitors.resize(1);
    lxqt.Set(file, lxqt.SpanningStyle());
    EXPECT_EQ(rec.args.front(), "--set-wallpaper=" + file) << "one monitor: no per-screen drawing";
}

TEST(ProcessOutput, GivesTheOutputOfASuccessfulRunOnly) {
    test::CoreApp();
    const auto output = ProcessOutput();
    // printf with %s writes its argument without adding a line end, so the output must equal the
    // text byte for byte, line breaks included.
    for (const auto& text : kHostilePaths)
        EXPECT_EQ(output("printf", {"%s", text}), text);
    // Text printed before a failing exit is dropped; a caller must not take half an answer for a
    // whole one.
    EXPECT_EQ(output("sh", {"-c", "echo partial; exit 3"}), std::nullopt);
    EXPECT_EQ(output("/nonexistent/program", {}), std::nullopt);
}

TEST(ProcessRunner, ArgumentsArriveUnchangedAndExitCodesCount) {
    test::CoreApp();
    const auto run = ProcessRunner();
    // The test program exits with 0 when its two operands are equal. A name split into several
    // arguments would break the comparison and give another code.
    for (const auto& text : kHostilePaths)
        EXPECT_EQ(run("test", {text, "=", text}), 0) << text;
    // Exit code 1 is the wanted result: the text $HOME has to arrive as written. Had a shell
    // expanded it, both sides would be equal and the code 0. An unset HOME is compared as empty
    // text.
    EXPECT_EQ(run("test", {"$HOME", "=", std::string(getenv("HOME") ? getenv("HOME") : "")}), 1);
    EXPECT_EQ(run("false", {}), 1);
    // A program that cannot be started gives -1, which stays distinct from the exit code 1 of a
    // program that ran and failed.
    EXPECT_EQ(run("/nonexistent/program", {}), -1);
    EXPECT_TRUE(PathFinder()("test"));
    EXPECT_FALSE(PathFinder()("no-such-program-here"));
}

} // namespace
} // namespace orvenda
