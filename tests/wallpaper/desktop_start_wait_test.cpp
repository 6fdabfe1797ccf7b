// The session's own desktop starting after the program, as at log-in: its service appears on a
// real private session bus while the setter waits for it, comes after the wait ran out, or goes
// away and comes back. The desktops themselves are fakes; the bus and its names are real.
#include "desktops/desktop_factory.h"
#include "desktops/wallpaper_setter.h"

#include "fakes/fake_desktop_backend.h"
#include "fakes/qt_test_app.h"
#include "fakes/test_support.h"
#include "fakes/wallpaper_fakes.h"
#include "platform/file_io.h"
#include "settings/ini_file.h"
#include "wallpaper/desktop_test_util.h"

#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusConnectionInterface>

#include <gtest/gtest.h>

namespace orvenda {
namespace {

using Desk = test::FakeDesktopBackend;
constexpr const char* kShell = "org.orvenda.test.Shell";

class DesktopStartWait : public ::testing::Test {
protected:
    void SetUp() override {
        test::CoreApp();
        if (!test::HaveProgram("dbus-daemon"))
            GTEST_SKIP() << "dbus-daemon is not installed";
        bus_ = std::make_unique<test::ServerProcess>(
            "dbus-daemon",
            std::vector<std::string>{"--session", "--nofork", "--nopidfile", "--print-address=1"});
        ASSERT_FALSE(bus_->line().empty()) << "dbus-daemon did not start";
        const QString address = QString::fromStdString(bus_->line());
        watch_ = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(address, QStringLiteral("start-wait-program")));
        shell_ = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(address, QStringLiteral("start-wait-shell")));
        ASSERT_TRUE(watch_->isConnected() && shell_->isConnected());

        settings.DataFolder = dir.str();
        ReplaceFile(dir.str() + "ready.bmp", "BM composed");
        plasma.id = "plasma";
        plasma.available = false;
        plasma.service = kShell;
        plasma.current = CurrentWallpaper{"/home/u/lake.jpg", "zoom"};
        x11.id = "x11";
        x11.current = CurrentWallpaper{"/home/u/root.png", "tile"};
    }
    void TearDown() override {
        shell_.reset();
        watch_.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("start-wait-shell"));
        QDBusConnection::disconnectFromBus(QStringLiteral("start-wait-program"));
    }

    std::unique_ptr<WallpaperSetter> Start(int startWaitMs) {
        std::vector<std::unique_ptr<DesktopBackend>> chain;
        chain.push_back(std::make_unique<Desk>(&plasma));
        chain.push_back(std::make_unique<Desk>(&x11));
        auto w = std::make_unique<WallpaperSetter>(
            settings, std::make_unique<FallbackWallpaper>(std::move(chain), startWaitMs, *watch_));
        w->SetErrorReporter(&reporter);
        return w;
    }
    // The shell takes its name (or lets it go), and the fake desktop answers accordingly.
    void ShellRuns(bool runs) {
        plasma.available = runs;
        if (runs)
            ASSERT_TRUE(shell_->registerService(QString::fromLatin1(kShell)));
        else
            ASSERT_TRUE(shell_->unregisterService(QString::fromLatin1(kShell)));
    }
    std::string Noted(const char* key) {
        return ReadIniString(dir.str() + "settings.ini", "main", key, "<none>");
    }

    test::TempDir dir;
    Settings settings;
    Desk::State plasma, x11;
    test::RecordingReporter reporter;
    std::unique_ptr<test::ServerProcess> bus_;
    std::unique_ptr<QDBusConnection> watch_, shell_;
};

TEST_F(DesktopStartWait, AShellThatAppearsDuringTheWaitTakesTheWallpaperAndIsNotedFrom) {
    auto w = Start(30'000);
    EXPECT_FALSE(w->SetWallpaper(dir.str() + "ready.bmp", false)) << "nothing to set it on yet";
    EXPECT_TRUE(w->DesktopStarting());
    EXPECT_EQ(Noted(kUserWallpaperKey), "<none>") << "nothing noted from a desktop not used";

    // The shell takes its name before it has loaded its desktop: still nothing to set it on.
    ASSERT_TRUE(shell_->registerService(QString::fromLatin1(kShell)));
    EXPECT_FALSE(test::ProcessEventsUntil([&] { return !plasma.sets.empty(); }, 300));
    EXPECT_TRUE(w->DesktopStarting());
    plasma.available = true; // ready, without a word on the bus
    ASSERT_TRUE(test::ProcessEventsUntil([&] { return !plasma.sets.empty(); }, 10'000));
    EXPECT_EQ(plasma.sets.size(), 1u);
    EXPECT_TRUE(x11.sets.empty()) << "the root window behind the shell was never used";
    EXPECT_EQ(Noted(kUserWallpaperKey), "/home/u/lake.jpg");
    EXPECT_EQ(Noted(kUserWallpaperModeKey), "plasma:zoom");
    EXPECT_EQ(reporter.Count(), 0);
    EXPECT_FALSE(w->DesktopStarting());
}

// A picture across several monitors waits for the shell as a single one does, and reaches it in
// the shell's spanning mode once it runs.
TEST_F(DesktopStartWait, ASpanningWallpaperWaitsForTheShellAndTakesItsSpanningMode) {
    auto w = Start(30'000);
    EXPECT_FALSE(w->SetSpanningWallpaper(dir.str() + "ready.bmp")) << "nothing to set it on yet";
    EXPECT_TRUE(w->DesktopStarting());
    EXPECT_EQ(Noted(kUserWallpaperKey), "<none>");
    ShellRuns(true);
    ASSERT_TRUE(test::ProcessEventsUntil([&] { return !plasma.sets.empty(); }, 10'000));
    ASSERT_EQ(plasma.sets.size(), 1u);
    EXPECT_EQ(plasma.sets[0].style, "span");
    EXPECT_TRUE(x11.sets.empty()) << "the root window behind the shell was never used";
    EXPECT_EQ(Noted(kUserWallpaperModeKey), "plasma:zoom");
    EXPECT_EQ(reporter.Count(), 0);
}

TEST_F(DesktopStartWait, AShellLaterThanTheWaitTakesOverWhenItComesAndIsWaitedForAgainWhenItGoes) {
    auto w = Start(300);
    EXPECT_FALSE(w->SetWallpaper(dir.str() + "ready.bmp", false));
    // The wait runs out: the next desktop of the chain gets the wallpaper, and is noted from.
    ASSERT_TRUE(test::ProcessEventsUntil([&] { return !x11.sets.empty(); }, 10'000));
    EXPECT_EQ(Noted(kUserWallpaperModeKey), "x11:tile");

    // The shell comes after all: the wallpaper moves there, the user's picture noted from it.
    ShellRuns(true);
    ASSERT_TRUE(test::ProcessEventsUntil([&] { return !plasma.sets.empty(); }, 10'000));
    EXPECT_EQ(Noted(kUserWallpaperKey), "/home/u/lake.jpg");
    EXPECT_EQ(Noted(kUserWallpaperModeKey), "plasma:zoom");
    ASSERT_TRUE(w->SetWallpaper(dir.str() + "ready.bmp", false));
    EXPECT_EQ(plasma.sets.size(), 2u);
    EXPECT_EQ(x11.sets.size(), 1u);

    // It goes (a crash, a restart): nothing is set elsewhere meanwhile, and when it is back it
    // gets the wallpaper again; our own picture on it is not taken for the user's.
    ShellRuns(false);
    ASSERT_TRUE(test::ProcessEventsUntil([&] { return w->DesktopStarting(); }, 10'000));
    EXPECT_FALSE(w->SetWallpaper(dir.str() + "ready.bmp", false));
    ShellRuns(true);
    ASSERT_TRUE(test::ProcessEventsUntil([&] { return plasma.sets.size() == 3; }, 10'000));
    EXPECT_EQ(x11.sets.size(), 1u);
    EXPECT_EQ(Noted(kUserWallpaperKey), "/home/u/lake.jpg");
    EXPECT_EQ(reporter.Count(), 0) << "waiting is not an error";
}

// A desktop whose set fails is looked for again at once, and the file goes to the one found
// there and then; one with a service that goes is waited for instead (above).
TEST_F(DesktopStartWait, ADesktopWithoutAServiceThatFailsIsReplacedAtOnce) {
    plasma.available = true;
    plasma.service.clear();
    auto w = Start(30'000);
    ASSERT_TRUE(w->SetWallpaper(dir.str() + "ready.bmp", false));
    EXPECT_EQ(Noted(kUserWallpaperModeKey), "plasma:zoom");
    plasma.failSet = true;
    plasma.available = false;
    EXPECT_TRUE(w->SetWallpaper(dir.str() + "ready.bmp", false));
    EXPECT_EQ(x11.sets.size(), 1u);
    EXPECT_EQ(Noted(kUserWallpaperModeKey), "x11:tile");
    EXPECT_EQ(reporter.Count(), 0) << "the wallpaper was set after all";

    x11.failSet = true; // nowhere left to go: now it is told
    EXPECT_FALSE(w->SetWallpaper(dir.str() + "ready.bmp", false));
    EXPECT_EQ(reporter.Count(), 1);
}

} // namespace
} // namespace orvenda
