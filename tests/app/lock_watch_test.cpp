// The session's lock and the metered connection: logind's LockedHint from python3-dbusmock's
// logind on a private bus, the screen saver's signal where logind is absent, and what the
// engine makes of such news.
#include "app/lock_watch.h"
#include "app/metered_watch.h"
#include "app/session_mocks.h"

#include "engine/refresh_engine.h"
#include "fakes/fake_refresh_ports.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace orvenda {
namespace {

// News told by the test itself.
class FakeLockSource final : public LockSource {
public:
    // Goes through the base class's own setter, so what listens to a LockSource needs no real bus
    // behind it.
    void Tell(bool locked) { SetLocked(locked); }
};
class FakeMeteredSource final : public MeteredSource {
public:
    void Tell(bool metered) { SetMetered(metered); }
};

// Nothing can be reached at the nonexistent path, so the connection returned is not connected. Qt
// still files it under the given name, which is why the tests disconnect each name when they are
// done.
QDBusConnection NoBus(const char* name) {
    return QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent"),
                                         QLatin1String(name));
}

TEST(SessionLockWatch, FollowsLogindsLockedHintOfTheSession) {
    test::CoreApp();
    if (!test::HaveDbusMock())
        GTEST_SKIP() << "python3-dbusmock or dbus-daemon is not installed";
    test::TempDir dir;
    test::MockSystemBus bus(dir, QStringLiteral("lock-test"));
    ASSERT_TRUE(bus.Ready());
    ASSERT_TRUE(bus.StartTemplate("logind", QStringLiteral("org.freedesktop.login1")));
    ASSERT_TRUE(bus.AddLogindSession(QStringLiteral("c7"), ::getuid()));
    // Both sessions belong to the same user, so the user id cannot tell them apart; only the
    // session id can.
    ASSERT_TRUE(bus.AddLogindSession(QStringLiteral("c8"), ::getuid()));
    ASSERT_TRUE(bus.SetLockedHint(QStringLiteral("c7"), true)); // locked before the start
    // Set before the watch is built, so that c7 is its session from the start.
    qputenv("XDG_SESSION_ID", "c7");
    {
        // The inner scope destroys the watch before its session connection is dropped by name
        // below.
        SessionLockWatch watch(bus.Connection(), NoBus("no-session-bus"));
        EXPECT_TRUE(watch.HearsLogind());
        EXPECT_FALSE(watch.HearsScreenSaver());
        // No news has been awaited yet: the watch must know the present state as soon as it is
        // built, not only later changes.
        EXPECT_TRUE(watch.Locked());
        std::vector<bool> heard;
        QObject::connect(&watch, &LockSource::LockedChanged,
                         [&](bool locked) { heard.push_back(locked); });
        ASSERT_TRUE(bus.SetLockedHint(QStringLiteral("c8"), false)) << "another session";
        ASSERT_TRUE(bus.SetLockedHint(QStringLiteral("c7"), false));
        // The unlock must arrive before c7 is locked again, so that each change is heard by
        // itself.
        EXPECT_TRUE(test::ProcessEventsUntil([&] { return !heard.empty(); }, 5000));
        ASSERT_TRUE(bus.SetLockedHint(QStringLiteral("c8"), true)) << "another session";
        ASSERT_TRUE(bus.SetLockedHint(QStringLiteral("c7"), true));
        EXPECT_TRUE(test::ProcessEventsUntil([&] { return heard.size() >= 2; }, 5000));
        // The condition is never true, so the loop runs its full 300 ms; a surplus report in that
        // time would lengthen the list and fail the exact comparison.
        test::ProcessEventsUntil([] { return false; }, 300); // anything else on its way
        EXPECT_EQ(heard, (std::vector<bool>{false, true}));
        EXPECT_TRUE(watch.Locked());
    }
    // The environment belongs to the whole process, so the variable would otherwise reach later
    // tests.
    qunsetenv("XDG_SESSION_ID");
    QDBusConnection::disconnectFromBus(QStringLiteral("no-session-bus"));
}

TEST(SessionLockWatch, WithoutLogindTheScreenSaversSignalCounts) {
    test::CoreApp();
    if (!test::HaveDbusMock())
        GTEST_SKIP() << "python3-dbusmock or dbus-daemon is not installed";
    test::TempDir dir;
    test::MockSystemBus session(dir, QStringLiteral("session-test"));
    ASSERT_TRUE(session.Ready());
    const QString address = QString::fromStdString(session.Address());
    for (const char* name : {"org.freedesktop.ScreenSaver", "org.gnome.ScreenSaver"}) {
        SCOPED_TRACE(name);
        const QString service = QLatin1String(name);
        // The object path follows from the name: org.gnome.ScreenSaver gives
        // /org/gnome/ScreenSaver. The replacement works in place, hence the copy of the const
        // string.
        const QString path =
            QLatin1Char('/') + QString(service).replace(QLatin1Char('.'), QLatin1Char('/'));
        QDBusConnection saver = QDBusConnection::connectToBus(address, QStringLiteral("saver"));
        // The name is owned before the watch is built, and the signals leave from this same
        // connection, so the bus sees them come from the service's owner.
        ASSERT_TRUE(saver.registerService(service));
        {
            SessionLockWatch watch(NoBus("no-system-bus"),
                                   QDBusConnection::connectToBus(address, QStringLiteral("watch")));
            EXPECT_FALSE(watch.HearsLogind());
            EXPECT_TRUE(watch.HearsScreenSaver());
            std::vector<bool> heard;
            QObject::connect(&watch, &LockSource::LockedChanged,
                             [&](bool locked) { heard.push_back(locked); });
            // Both signals are sent before events are processed; one sender's messages keep their
            // order, so true is expected before false.
            for (bool active : {true, false}) {
                QDBusMessage signal =
                    QDBusMessage::createSignal(path, service, QStringLiteral("ActiveChanged"));
                signal << active;
                ASSERT_TRUE(saver.send(signal));
            }
            EXPECT_TRUE(test::ProcessEventsUntil([&] { return heard.size() >= 2; }, 5000));
            EXPECT_EQ(heard, (std::vector<bool>{true, false}));
        }
        // The second pass uses the same names. Qt hands back an existing connection for a known
        // name, so without this the second saver would share the first one's connection.
        for (const char* connection : {"saver", "watch", "no-system-bus"})
            QDBusConnection::disconnectFromBus(QLatin1String(connection));
    }
}

TEST(SessionLockWatch, WithNeitherBusTheSessionIsNeverLocked) {
    test::CoreApp();
    // Two names, because Qt keeps one connection for each name.
    SessionLockWatch watch(NoBus("none-a"), NoBus("none-b"));
    EXPECT_FALSE(watch.HearsLogind());
    EXPECT_FALSE(watch.HearsScreenSaver());
    EXPECT_FALSE(watch.Locked());
    QDBusConnection::disconnectFromBus(QStringLiteral("none-a"));
    QDBusConnection::disconnectFromBus(QStringLiteral("none-b"));
}

TEST(RestNews, TheEngineRestsWhileLockedAndSparesAMeteredConnection) {
    test::CoreApp();
    test::TempDir dir;
    Settings settings = FirstRunDefaults();
    settings.DataFolder = dir.str();
    settings.Layout = 1;
    settings.Refresh = 1; // 10 seconds
    test::FakeRefreshView view;
    test::FakeComposer composer;
    test::FakeLauncher launcher;
    test::ManualTicks ticks;
    // The clock is the test's own and moves only in secondsLater, so minutes pass without waiting.
    ticks.now = 1'000'000;
    const WebcamCatalogue catalogue = WebcamCatalogue::Shipped();
    RefreshEngine engine(settings, view, composer, launcher, ticks, catalogue);
    FakeLockSource lock;
    FakeMeteredSource metered;
    lock.Tell(true); // locked and metered before the engine hears of them
    metered.Tell(true);
    // Connecting must hand over the state already told, as no Tell follows before the checks
    // below.
    ConnectLockSource(lock, engine);
    ConnectMeteredSource(metered, engine);
    EXPECT_TRUE(engine.Paused());
    EXPECT_EQ(engine.MinimumIntervalMs(), RefreshEngine::kMeteredIntervalMs);
    // Steps one simulated second at a time, with a timer tick after each, and returns all launches
    // since the start of the test, not just those of this span.
    auto secondsLater = [&](int seconds) {
        for (int s = 0; s < seconds; ++s) {
            ticks.now += 1000;
            engine.RefreshTimerTick();
        }
        return launcher.started.size();
    };
    EXPECT_EQ(secondsLater(60), 0u);
    lock.Tell(false);
    EXPECT_EQ(secondsLater(2), 1u) << "one round at unlock";
    // Twelve refresh times pass, yet the total is still the single round from the unlock.
    EXPECT_EQ(secondsLater(120), 1u) << "metered: not every 10 s";
    metered.Tell(false);
    EXPECT_EQ(engine.MinimumIntervalMs(), 0u);
    // The total grows from 1 to 2, so exactly one round started in these 11 seconds.
    EXPECT_EQ(secondsLater(11), 2u) << "the refresh time again";
    lock.Tell(true);
    // Locking again holds the total at 2 through six refresh times, now without the metered limit.
    EXPECT_EQ(secondsLater(60), 2u);
}

} // namespace
} // namespace orvenda
