// GNOME, Cinnamon and MATE backends against the real schemas, on a keyfile store in a
// temporary folder (read back by the gsettings tool) and on dconf with and without a bus.
#define G_SETTINGS_ENABLE_BACKEND
#include <gio/gio.h>
#include <gio/gsettingsbackend.h>

#include "desktops/gsettings_wallpaper.h"

#include "fakes/test_support.h"
#include "wallpaper/desktop_test_util.h"

#include <gtest/gtest.h>

#include <filesystem>

#ifndef ORVENDA_GSETTINGS_PROBE
#error "ORVENDA_GSETTINGS_PROBE must name the probe program"
#endif

namespace orvenda {
namespace {

// A keyfile store where the gsettings tool finds it with GSETTINGS_BACKEND=keyfile and
// XDG_CONFIG_HOME=<dir>.
class KeyfileStore {
public:
    // The folder matches where GLib's keyfile backend looks below XDG_CONFIG_HOME. The writes made
    // in this process and the tool started by Get therefore meet in one file, and a different
    // layout would make Get read schema defaults.
    KeyfileStore() {
        const auto folder = dir.path() / "glib-2.0" / "settings";
        std::filesystem::create_directories(folder);
        // Rooted at "/" with no root group, the store takes keys of each schema path:
        // /org/gnome/desktop/background/picture-uri becomes the entry picture-uri in the group
        // [org/gnome/desktop/background].
        backend = g_keyfile_settings_backend_new((folder / "keyfile").c_str(), "/", nullptr);
    }
    // Drops the store's own reference. The body runs before the members are destroyed, so this
    // happens while dir still exists.
    ~KeyfileStore() { g_object_unref(backend); }

    // The value as the gsettings tool reads it from the file, unquoted.
    std::string Get(const std::string& schema, const std::string& key) const {
        // A separate process reads the file, so a value held only in this process's memory would
        // not pass.
        const auto r =
            test::Run("gsettings", {"get", schema, key},
                      {{"GSETTINGS_BACKEND", "keyfile"}, {"XDG_CONFIG_HOME", dir.path().string()}});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        // The tool prints GVariant text, quoted and with escapes such as \n for a line break.
        // Parsing it undoes both, which the odd paths with quotes and a line break depend on.
        GVariant* v =
            g_variant_parse(G_VARIANT_TYPE_STRING, r.out.c_str(), nullptr, nullptr, nullptr);
        // EXPECT_EQ above does not stop the function, so a failed run arrives here with text that
        // may not parse. The marker makes the caller's comparison fail and shows that text,
        // instead of passing null on to g_variant_get_string.
        if (!v)
            return "<unparsable: " + r.out + ">";
        // The returned pointer belongs to the variant, so the text is copied before the unref.
        std::string s = g_variant_get_string(v, nullptr);
        g_variant_unref(v);
        return s;
    }

    test::TempDir dir;
    GSettingsBackend* backend;
};

// A missing tool counts as a failure, not as a skip.
void RequireTools() {
    ASSERT_TRUE(test::HaveProgram("gsettings")) << "gsettings (libglib2.0-bin) is needed";
}

// A path as given to Set, and the file URI expected in the store for it.
struct UriCase {
    std::string path;
    std::string uri;
};

// Each byte outside the URI's plain characters becomes %XX: "100%" turns into "100%25" and the two
// bytes of the accented letter into "%C3%A9", while the apostrophe stays. A bare # or ? would
// begin a fragment or a query and cut the path short. Tests below pick entries 0 to 2 by index, so
// keep their order.
const std::vector<UriCase> kOddPaths = {
    {"/tmp/plain.bmp", "file:///tmp/plain.bmp"},
    {"/tmp/my wall #1 100%.jpg", "file:///tmp/my%20wall%20%231%20100%25.jpg"},
    {"/tmp/caf\xc3\xa9/\xe2\x82\xac.png", "file:///tmp/caf%C3%A9/%E2%82%AC.png"},
    {"/tmp/it's \"q\".png", "file:///tmp/it's%20%22q%22.png"},
    {"/tmp/line\nbreak?.png", "file:///tmp/line%0Abreak%3F.png"},
};

// The option changes with every write and the URI with every second one, so a write that did not
// happen leaves a stale value that one of the comparisons catches.
TEST(GSettingsWallpaper, GnomeWritesBothUrisAndOptions) {
    RequireTools();
    KeyfileStore store;
    GSettingsWallpaper gnome(GnomeProfile(), store.backend);
    ASSERT_TRUE(gnome.Available());
    const std::string schema = "org.gnome.desktop.background";
    for (const auto& c : kOddPaths) {
        for (const bool tile : {true, false}) {
            gnome.Set(c.path, gnome.StyleFor(tile));
            EXPECT_EQ(store.Get(schema, "picture-uri"), c.uri);
            EXPECT_EQ(store.Get(schema, "picture-uri-dark"), c.uri) << "dark mode shows this one";
            EXPECT_EQ(store.Get(schema, "picture-options"), tile ? "wallpaper" : "stretched");
            // The way back: the URI has to decode to the very path that was set, byte for byte.
            const auto current = gnome.ReadCurrent();
            ASSERT_TRUE(current);
            EXPECT_EQ(current->file, c.path);
            EXPECT_EQ(current->darkFile, c.path);
            EXPECT_EQ(current->style, tile ? "wallpaper" : "stretched");
        }
    }
}

TEST(GSettingsWallpaper, GnomeKeepsADarkPictureApart) {
    RequireTools();
    KeyfileStore store;
    GSettingsWallpaper gnome(GnomeProfile(), store.backend);
    const std::string schema = "org.gnome.desktop.background";
    // The light picture comes first and the dark one second. Two different paths show that the
    // keys are not swapped or filled from one value.
    gnome.SetWithDark(kOddPaths[0].path, kOddPaths[1].path, "zoom");
    EXPECT_EQ(store.Get(schema, "picture-uri"), kOddPaths[0].uri);
    EXPECT_EQ(store.Get(schema, "picture-uri-dark"), kOddPaths[1].uri);
    const auto current = gnome.ReadCurrent();
    ASSERT_TRUE(current);
    EXPECT_EQ(current->file, kOddPaths[0].path);
    EXPECT_EQ(current->darkFile, kOddPaths[1].path);

    // The dark key still holds entry 1 from the call before, so an empty dark path has to
    // overwrite it and not merely leave it alone.
    gnome.SetWithDark(kOddPaths[2].path, "", "zoom");
    EXPECT_EQ(store.Get(schema, "picture-uri-dark"), kOddPaths[2].uri) << "no dark: the same";
}

TEST(GSettingsWallpaper, CinnamonUsesItsOwnSchema) {
    RequireTools();
    KeyfileStore store;
    GSettingsWallpaper cinnamon(CinnamonProfile(), store.backend);
    ASSERT_TRUE(cinnamon.Available()) << "cinnamon-desktop-data is needed";
    // Nothing has been written yet, so this is the schema's default. It is compared again at the
    // end.
    const std::string gnomeBefore = store.Get("org.gnome.desktop.background", "picture-uri");
    cinnamon.Set(kOddPaths[1].path, cinnamon.StyleFor(true));
    EXPECT_EQ(store.Get("org.cinnamon.desktop.background", "picture-uri"), kOddPaths[1].uri);
    EXPECT_EQ(store.Get("org.cinnamon.desktop.background", "picture-options"), "wallpaper");
    cinnamon.SetWithDark(kOddPaths[0].path, kOddPaths[1].path, "zoom");
    EXPECT_EQ(store.Get("org.cinnamon.desktop.background", "picture-uri"), kOddPaths[0].uri)
        << "a desktop without a dark picture shows the light one";
    EXPECT_EQ(cinnamon.ReadCurrent()->darkFile, "");
    EXPECT_EQ(store.Get("org.gnome.desktop.background", "picture-uri"), gnomeBefore)
        << "GNOME's keys are not touched";
}

// MATE's key holds a file name and not a URI, so the same odd paths must come back without any
// percent escapes.
TEST(GSettingsWallpaper, MateStoresAPlainPath) {
    RequireTools();
    KeyfileStore store;
    GSettingsWallpaper mate(MateProfile(), store.backend);
    ASSERT_TRUE(mate.Available()) << "mate-desktop-common is needed";
    for (const auto& c : kOddPaths) {
        mate.Set(c.path, mate.StyleFor(false));
        EXPECT_EQ(store.Get("org.mate.background", "picture-filename"), c.path);
        EXPECT_EQ(store.Get("org.mate.background", "picture-options"), "stretched");
        EXPECT_EQ(mate.ReadCurrent()->file, c.path);
    }
    EXPECT_FALSE(mate.IsStyle("none")) << "MATE's options have no 'none'";
}

TEST(GSettingsWallpaper, RejectsBadInputWithoutWriting) {
    RequireTools();
    KeyfileStore store;
    GSettingsWallpaper gnome(GnomeProfile(), store.backend);
    // A known value goes in first, so that the last check can tell an untouched key from a default
    // one.
    gnome.Set("/tmp/first.png", "zoom");
    // Each bad call has one wrong argument only: here the path is absolute and the style unknown,
    // in the next the style is valid and the path relative.
    EXPECT_THROW(gnome.Set("/tmp/x.png", "tiled"), std::runtime_error) << "not a schema value";
    EXPECT_THROW(gnome.Set("relative.png", "zoom"), std::runtime_error);
    EXPECT_EQ(store.Get("org.gnome.desktop.background", "picture-uri"), "file:///tmp/first.png");
}

// The results are read through ReadCurrent and not through the gsettings tool, so this test does
// without RequireTools.
TEST(GSettingsWallpaper, NoPictureAndMissingSchema) {
    KeyfileStore store;
    GSettingsWallpaper gnome(GnomeProfile(), store.backend);
    gnome.Set("/tmp/a.png", "none");
    EXPECT_FALSE(gnome.ReadCurrent()) << "'none' shows a colour, not the file";

    // GSettings itself ends the process when asked for a schema that is not installed. The backend
    // must instead stay constructible, say it is unavailable and throw on use. An exception from
    // ReadCurrent also keeps this case apart from the empty result for "none" above.
    GSettingsWallpaper missing({"x", "org.example.not.installed", "picture-uri", {}, {}},
                               store.backend);
    EXPECT_FALSE(missing.Available());
    EXPECT_THROW(missing.Set("/tmp/a.png", "zoom"), std::runtime_error);
    EXPECT_THROW(missing.ReadCurrent(), std::runtime_error);
}

// The default dconf store in a separate process, as the program uses it.
class DconfTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::CoreApp();
        ASSERT_TRUE(test::HaveProgram("gsettings"));
        std::filesystem::create_directories(dir.path() / "config");
        std::filesystem::create_directories(dir.path() / "runtime");
        // The XDG rules ask for a runtime folder that only its owner can enter.
        std::filesystem::permissions(dir.path() / "runtime", std::filesystem::perms::owner_all);
        // Both the probe and the gsettings tool run with this map, so they share one database in
        // the fixture's folder.
        env = {{"GSETTINGS_BACKEND", "dconf"},
               {"XDG_CONFIG_HOME", (dir.path() / "config").string()},
               {"XDG_RUNTIME_DIR", (dir.path() / "runtime").string()},
               {"DBUS_SESSION_BUS_ADDRESS", ""},
               {"DISPLAY", ""}};
    }
    // Gives the tool's raw output, quotes and line end included, unlike KeyfileStore::Get. dconf
    // reads its database file directly, so this works without a bus.
    std::string Get(const std::string& key) {
        return test::Run("gsettings", {"get", "org.gnome.desktop.background", key}, env).out;
    }
    test::TempDir dir;
    std::map<std::string, std::string> env;
};

TEST_F(DconfTest, WriteOnASessionBusIsStored) {
    if (!test::HaveProgram("dbus-run-session"))
        GTEST_SKIP() << "dbus-run-session is not installed";
    // The bus lives only as long as the probe. dconf's writes go through a service on that bus,
    // while the reads below happen after it has ended and so see what reached the disk.
    const auto r = test::Run("dbus-run-session",
                             {"--", ORVENDA_GSETTINGS_PROBE, "/tmp/my wall.png", "stretched"}, env);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "config" / "dconf" / "user"));
    EXPECT_EQ(Get("picture-uri"), "'file:///tmp/my%20wall.png'\n");
    EXPECT_EQ(Get("picture-uri-dark"), "'file:///tmp/my%20wall.png'\n");
    EXPECT_EQ(Get("picture-options"), "'stretched'\n");
}

// Without a bus dconf has no service to write through, and GSettings gives no error by itself. The
// probe must notice the loss: exit code 1 with the message, as 2 would mean a wrong argument
// count.
TEST_F(DconfTest, WriteWithoutABusIsReportedAsFailure) {
    const std::string before = Get("picture-uri");
    const auto r = test::Run(ORVENDA_GSETTINGS_PROBE, {"/tmp/lost.png", "stretched"}, env);
    EXPECT_EQ(r.exitCode, 1) << "the store dropped the write: " << r.out << r.err;
    EXPECT_NE(r.out.find("did not take"), std::string::npos) << r.out;
    EXPECT_EQ(Get("picture-uri"), before);
}

} // namespace
} // namespace orvenda
