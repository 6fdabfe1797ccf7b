// The XFCE backend against a real xfconfd, started by a private D-Bus daemon, read back with
// xfconf-query.
#include "desktops/xfce_wallpaper.h"

#include "fakes/test_support.h"
#include "composer/bmp_reader.h"
#include "composer/bmp_writer.h"
#include "wallpaper/desktop_test_util.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusVariant>

#include <gtest/gtest.h>

#include <filesystem>

namespace orvenda {

// The names of the properties xfconfd reports changed, in the order it reports them.
class ChangeRecorder : public QObject {
    Q_OBJECT
public:
    // Grows only while the event loop delivers signals. The reader empties it between pairs of
    // changes, so the names of one pair never mix with the next.
    std::vector<std::string> names;
public Q_SLOTS:
    void Changed(const QDBusMessage& signal) {
        // Argument 0 of the signal is the channel and argument 1 the property. QList::value gives
        // an invalid QVariant when the argument is absent, so a shorter signal is recorded as an
        // empty name instead of reading past the list.
        names.push_back(signal.arguments().value(1).toString().toStdString());
    }
};

namespace {

// No slash at the end, so a test can append "/workspace0/..." or, by appending "0" first, name a
// different monitor, Virtual-10.
const std::string kMonitor = "/backdrop/screen0/monitorVirtual-1";

// The names are captured by copy, so the returned function stays usable after the argument is
// gone. The monitors all share one 1x1 rectangle, which suits only tests where no picture is cut
// into parts.
MonitorList Named(std::vector<std::string> names) {
    return [names] {
        std::vector<NamedMonitor> monitors;
        for (const std::string& name : names)
            monitors.push_back({name, 0, 0, 1, 1});
        return monitors;
    };
}

// Each test gets its own bus, store and connection, so settings never carry over. Members are
// destroyed in reverse order: the connection goes before the bus object, and dir, which holds the
// store, goes last.
class XfceTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::CoreApp();
        if (!test::HaveProgram("dbus-daemon"))
            GTEST_SKIP() << "dbus-daemon is not installed";
        if (!test::HaveProgram("xfconf-query"))
            GTEST_SKIP() << "xfconf is not installed";
        // The daemon starts xfconfd on demand with this environment: its store goes to dir.
        bus = std::make_unique<test::ServerProcess>(
            "dbus-daemon",
            std::vector<std::string>{"--session", "--nofork", "--print-address=1",
                                     "--address=unix:tmpdir=" + dir.path().string()},
            std::map<std::string, std::string>{{"XDG_CONFIG_HOME", dir.str() + "config"}});
        address = bus->line();
        ASSERT_FALSE(address.empty()) << "dbus-daemon did not start";
        connection = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(
            QString::fromStdString(address), QStringLiteral("xfce-test")));
        ASSERT_TRUE(connection->isConnected());
    }
    void TearDown() override {
        // Qt keeps connections by name, and connecting again under a name still registered returns
        // the old connection, here one to the previous test's daemon. TearDown also runs after a
        // skipped or failed SetUp, when connection may still be null.
        if (connection)
            QDBusConnection::disconnectFromBus(QStringLiteral("xfce-test"));
    }

    // A property as xfconf-query prints it, without the line end.
    std::string Query(const std::string& property) {
        auto r = test::Run("xfconf-query", {"-c", "xfce4-desktop", "-p", property},
                           {{"DBUS_SESSION_BUS_ADDRESS", address}});
        // Any failure of xfconf-query reads as missing, not only an absent property.
        if (r.exitCode != 0)
            return "<missing>";
        if (!r.out.empty() && r.out.back() == '\n')
            r.out.pop_back();
        return r.out;
    }
    // -n lets xfconf-query create the property, which needs the type as well. The assertion on the
    // exit code returns from this helper only; the calling test carries on with the failure
    // recorded.
    void Create(const std::string& property, const std::string& type, const std::string& value) {
        const auto r = test::Run(
            "xfconf-query", {"-c", "xfce4-desktop", "-p", property, "-n", "-t", type, "-s", value},
            {{"DBUS_SESSION_BUS_ADDRESS", address}});
        ASSERT_EQ(r.exitCode, 0) << r.err;
    }

    test::TempDir dir;
    std::unique_ptr<test::ServerProcess> bus;
    std::string address;
    std::unique_ptr<QDBusConnection> connection;
};

TEST_F(XfceTest, SetsEveryExistingBackdropAndReadsItBack) {
    Create(kMonitor + "/workspace0/last-image", "string", "/usr/share/backgrounds/xfce/blue.png");
    Create(kMonitor + "/workspace0/image-style", "int", "5");
    // This backdrop and the next have a picture but no image-style, so the style checks below also
    // show that Set creates the property where it is absent.
    Create(kMonitor + "/workspace1/last-image", "string", "/old/one.png");
    Create("/backdrop/screen0/monitorVirtual-2/workspace0/last-image", "string", "/old/two.png");

    // The monitor name matters only when the channel has no backdrop at all; the last check of
    // this test shows that nothing was created for it.
    XfceWallpaper xfce(*connection, Named({"unused"}));
    ASSERT_TRUE(xfce.Available());
    const auto before = xfce.ReadCurrent();
    ASSERT_TRUE(before);
    EXPECT_EQ(before->file, "/usr/share/backgrounds/xfce/blue.png");
    EXPECT_EQ(before->style, "5");

    // Spaces, both kinds of quotes, a dollar sign and a backslash must arrive unchanged, with no
    // quoting or expansion on the way.
    const std::string odd = "/tmp/my wall \"$HOME\" 'x'\\y.png";
    xfce.Set(odd, xfce.StyleFor(true));
    for (const auto& base : {kMonitor + "/workspace0", kMonitor + "/workspace1",
                             std::string("/backdrop/screen0/monitorVirtual-2/workspace0")}) {
        EXPECT_EQ(Query(base + "/last-image"), odd) << base;
        EXPECT_EQ(Query(base + "/image-style"), "2") << base;
    }
    xfce.Set(odd, xfce.StyleFor(false));
    EXPECT_EQ(Query(kMonitor + "/workspace1/image-style"), "3");

    xfce.Set(before->file, before->style);
    EXPECT_EQ(Query(kMonitor + "/workspace0/last-image"), before->file);
    EXPECT_EQ(Query(kMonitor + "/workspace0/image-style"), "5");
    EXPECT_EQ(Query("/backdrop/screen0/monitorunused/workspace0/last-image"), "<missing>");
}

TEST_F(XfceTest, EmptyChannelGetsOneBackdropPerMonitor) {
    XfceWallpaper xfce(*connection, Named({"eDP-1", "DP-2"}));
    EXPECT_FALSE(xfce.ReadCurrent());
    xfce.Set("/tmp/a.png", xfce.StyleFor(false));
    EXPECT_EQ(Query("/backdrop/screen0/monitoreDP-1/workspace0/last-image"), "/tmp/a.png");
    EXPECT_EQ(Query("/backdrop/screen0/monitorDP-2/workspace0/image-style"), "3");
    EXPECT_EQ(xfce.ReadCurrent()->file, "/tmp/a.png");

    // With no monitors listed there is nothing to create, so this Set relies on the two backdrops
    // the first one made.
    XfceWallpaper noMonitors(*connection, Named({}));
    EXPECT_NO_THROW(noMonitors.Set("/tmp/b.png", "2")) << "existing backdrops are found now";
    EXPECT_THROW(noMonitors.Set("/tmp/b.png", "9"), std::runtime_error);
}

// A picture of two monitors: each monitor's workspaces get its own part, stretched; a monitor
// that had no backdrop yet gets one for workspace 0; a monitor no longer there is left alone.
TEST_F(XfceTest, SeveralMonitorsEachGetTheirOwnPartStretched) {
    Create(kMonitor + "/workspace0/last-image", "string", "/home/u/a.png");
    Create(kMonitor + "/workspace0/image-style", "int", "5");
    Create(kMonitor + "/workspace1/last-image", "string", "/home/u/a.png");
    Create(kMonitor + "/workspace1/image-style", "int", "5");
    // The name Virtual-10 begins with Virtual-1, so matching monitors by bare prefix would wrongly
    // overwrite this one.
    Create(kMonitor + "0/workspace0/last-image", "string", "/home/u/gone.png");
    // 30x20, each pixel's red its column and green its row from the top.
    const std::string file = dir.str() + "ready-a.bmp";
    std::vector<Pixel> pixels;
    // Rows are pushed bottom first, as BmpFile::Row counts them too: pixels[0] is column 0 of row
    // 19, the lowest.
    for (int row = 19; row >= 0; --row)
        for (int x = 0; x < 30; ++x)
            pixels.push_back(MakePixel(unsigned(x), unsigned(row), 0));
    WriteBmpReplacing(file, 30, 20, pixels.data());
    // Together the monitors span x from -10 to 20 and y from 0 to 20, exactly the 30x20 picture.
    // Picture columns therefore start at x = -10: Virtual-1 takes columns 0 to 9, DP-2 columns 10
    // to 29 and rows 4 to 19.
    std::vector<NamedMonitor> monitors = {{"Virtual-1", -10, 0, 10, 20}, {"DP-2", 0, 4, 20, 16}};
    // Captured by reference, so the change to the list further down reaches the same backend
    // object.
    XfceWallpaper xfce(*connection, [&monitors] { return monitors; });

    xfce.Set(file, xfce.SpanningStyle());
    const std::string first = dir.str() + "ready-a-Virtual-1.bmp";
    const std::string second = dir.str() + "ready-a-DP-2.bmp";
    for (const char* workspace : {"/workspace0/", "/workspace1/"}) {
        EXPECT_EQ(Query(kMonitor + workspace + "last-image"), first) << workspace;
        EXPECT_EQ(Query(kMonitor + workspace + "image-style"), "3") << workspace;
    }
    EXPECT_EQ(Query("/backdrop/screen0/monitorDP-2/workspace0/last-image"), second);
    EXPECT_EQ(Query("/backdrop/screen0/monitorDP-2/workspace0/image-style"), "3");
    EXPECT_EQ(Query("/backdrop/screen0/monitorDP-2/workspace1/last-image"), "<missing>");
    EXPECT_EQ(Query(kMonitor + "0/workspace0/last-image"), "/home/u/gone.png");
    BmpFile cut(second);
    ASSERT_EQ(cut.Width(), 20);
    ASSERT_EQ(cut.Height(), 16);
    // Row 15 is the top of the 16-row part. Its first pixel comes from column 0 - (-10) = 10, row
    // 4; the opposite corner from column 10 + 19 = 29, row 4 + 15 = 19.
    EXPECT_EQ(cut.Row(15)[0], MakePixel(10, 4, 0)) << "top left";
    EXPECT_EQ(cut.Row(0)[19], MakePixel(29, 19, 0)) << "bottom right";

    monitors.pop_back();
    // At 40 wide, DP-2 stretches the span to 50x20, more than the 30 columns the picture has.
    monitors.push_back({"DP-2", 0, 4, 40, 16});
    EXPECT_THROW(xfce.Set(file, xfce.SpanningStyle()), std::runtime_error)
        << "a monitor the picture does not cover";

    // An ordinary style gives the whole picture to both monitors, including the backdrop created
    // for DP-2 above, and the part files are no longer needed.
    xfce.Set("/home/u/a.png", "5");
    for (const std::string& property :
         {kMonitor + "/workspace0/", std::string("/backdrop/screen0/monitorDP-2/workspace0/")}) {
        EXPECT_EQ(Query(property + "last-image"), "/home/u/a.png") << property;
        EXPECT_EQ(Query(property + "image-style"), "5") << property;
    }
    EXPECT_FALSE(std::filesystem::exists(first));
    EXPECT_FALSE(std::filesystem::exists(second)) << "removed once another picture shows";
}

// xfdesktop 4.18 starts a load of the picture at each of the two changes, the second dropping
// the first, and crashes when the dropped load is of a picture under 4 KiB: the first change
// is the one that loads the larger picture.
TEST_F(XfceTest, TheFirstChangeLoadsTheLargerPicture) {
    const std::string small = dir.str() + "small.png", large = dir.str() + "large.bmp";
    // Filler bytes are enough, since no desktop runs here to decode them; 600 is under 4 KiB and
    // 40000 well over.
    test::WriteFile(small, std::string(600, 's'));
    test::WriteFile(large, std::string(40000, 'l'));
    const std::string image = kMonitor + "/workspace0/last-image";
    const std::string style = kMonitor + "/workspace0/image-style";
    ChangeRecorder recorder;
    // The empty service name accepts the signal from any sender on this private bus.
    ASSERT_TRUE(connection->connect(
        QString(), QStringLiteral("/org/xfce/Xfconf"), QStringLiteral("org.xfce.Xfconf"),
        QStringLiteral("PropertyChanged"), &recorder, SLOT(Changed(QDBusMessage))));
    // Two changes at a time, each pair waited for in full, so that a late signal of one pair
    // (xfconfd may send it after xfconf-query or Set has returned) is never taken for the next.
    const auto twoChanges = [&recorder] {
        // Signals reach the recorder only through processEvents, so sleeping would not do. After
        // ten seconds whatever has arrived is returned, and the comparison fails instead of the
        // test hanging.
        QElapsedTimer waited;
        waited.start();
        while (recorder.names.size() < 2 && waited.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        std::vector<std::string> names = std::move(recorder.names);
        recorder.names.clear();
        return names;
    };
    Create(image, "string", small);
    Create(style, "int", "5");
    // Takes the signals of the two Create calls, which would otherwise be counted for the first
    // case.
    ASSERT_EQ(twoChanges(), (std::vector<std::string>{image, style}));
    XfceWallpaper xfce(*connection, Named({"unused"}));
    struct Case {
        std::string file, mode;
        std::vector<std::string> order;
    };
    // The cases build on each other, and each alters both picture and style so that two signals
    // come. From small in style 5 to large, the picture goes first; from large back to small, the
    // style goes first, so the first change still loads large. A file that does not exist,
    // following small, is expected picture first.
    for (const Case& c : {Case{large, "3", {image, style}}, Case{small, "2", {style, image}},
                          Case{dir.str() + "gone.png", "5", {image, style}}}) {
        xfce.Set(c.file, c.mode);
        EXPECT_EQ(twoChanges(), c.order) << c.file;
    }
}

TEST(XfceWallpaper, NoBusIsUnavailable) {
    test::CoreApp();
    // A failed connectToBus returns an unconnected object and does not throw, so the backend must
    // cope with it: Available reports false and Set throws.
    XfceWallpaper xfce(QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent"),
                                                     QStringLiteral("none")),
                       Named({}));
    EXPECT_FALSE(xfce.Available());
    EXPECT_THROW(xfce.Set("/tmp/a.png", "2"), std::runtime_error);
}

} // namespace
} // namespace orvenda

#include "desktop_xfce_test.moc"
