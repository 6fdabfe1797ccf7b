// The session's news of waking up: a real logind signal on a private bus, the transitions of
// the network's reachability, and what the engine makes of such news.
#include "app/wake_watch.h"

#include "engine/refresh_engine.h"
#include "fakes/fake_refresh_ports.h"
#include "fakes/qt_test_app.h"
#include "fakes/test_support.h"
#include "wallpaper/desktop_test_util.h"

#include <QtDBus/QDBusConnectionInterface>
#include <QtDBus/QDBusMessage>

#include <gtest/gtest.h>

namespace orvenda {
namespace {

// logind's signal as it sends it, from the connection that owns its name (or another).
QDBusMessage PrepareForSleep(bool sleeping) {
    // The message names no sender. The bus adds that from the connection it is sent on, so the
    // same message can come from logind or from a stranger.
    QDBusMessage signal = QDBusMessage::createSignal(
        QStringLiteral("/org/freedesktop/login1"), QStringLiteral("org.freedesktop.login1.Manager"),
        QStringLiteral("PrepareForSleep"));
    // The signal's one argument is true just before sleep and false after waking.
    signal << sleeping;
    return signal;
}

// News told by the test itself.
class FakeWakeSource final : public WakeSource {
public:
    void Tell(const char* why) { Q_EMIT Woke(QLatin1String(why)); }
};

TEST(WakeNews, AResumeAndTheNetworkComingBackGiveOneRoundSoonEach) {
    test::CoreApp();
    test::TempDir dir;
    Settings settings = FirstRunDefaults();
    settings.DataFolder = dir.str();
    settings.Layout = 1;
    // The times below add up to 120 + 10 + 60 + 300 = 490 seconds, less than the 600 of this
    // interval. The second and third rounds can therefore come only from the news.
    settings.Refresh = 30; // ten minutes
    test::FakeRefreshView view;
    test::FakeComposer composer;
    test::FakeLauncher launcher;
    test::ManualTicks ticks;
    const WebcamCatalogue catalogue = WebcamCatalogue::Shipped();
    RefreshEngine engine(settings, view, composer, launcher, ticks, catalogue);
    FakeWakeSource source;
    // Connected before any Tell, since a signal sent without a receiver is lost.
    ConnectWakeSource(source, engine);
    ticks.now = 1'000'000;
    engine.RefreshTimerTick(); // the round of the start
    ASSERT_EQ(launcher.started.size(), 1u);
    // Plays the timer at one tick per simulated second, with no real waiting. It returns all
    // rounds started so far, not just the new ones.
    auto secondsLater = [&](int seconds) {
        for (int s = 0; s < seconds; ++s) {
            ticks.now += 1000;
            engine.RefreshTimerTick();
        }
        return launcher.started.size();
    };

    ticks.now += 120'000; // asleep, where the tick count stands still
    source.Tell("resume");
    EXPECT_EQ(secondsLater(10), 2u) << "one round soon after waking up";
    source.Tell("network"); // the network comes back just after
    source.Tell("network");
    EXPECT_EQ(secondsLater(60), 3u) << "one more, not one for each piece of news";
    EXPECT_EQ(secondsLater(5 * 60), 3u) << "then the timer as before";
}

TEST(SessionWakeWatch, LogindsWakingOnItsBusIsHeardOnce) {
    test::CoreApp();
    if (!test::HaveProgram("dbus-daemon"))
        GTEST_SKIP() << "dbus-daemon is not installed";
    test::TempDir dir;
    // The daemon prints its address on standard output, where line() picks it up. The socket lies
    // in dir, which is declared first and so outlives the daemon.
    test::ServerProcess bus("dbus-daemon", {"--session", "--nofork", "--print-address=1",
                                            "--address=unix:tmpdir=" + dir.path().string()});
    ASSERT_FALSE(bus.line().empty()) << "dbus-daemon did not start";
    const QString address = QString::fromStdString(bus.line());
    {
        // Three names give three separate connections, each a different sender to the bus. The
        // inner block ends before they are disconnected, so the watch is gone by then.
        QDBusConnection watched = QDBusConnection::connectToBus(address, QStringLiteral("watch"));
        QDBusConnection logind = QDBusConnection::connectToBus(address, QStringLiteral("logind"));
        QDBusConnection stranger =
            QDBusConnection::connectToBus(address, QStringLiteral("stranger"));
        // The name has its owner before the watch is made; that ownership is what sets logind's
        // signals apart from the stranger's.
        ASSERT_TRUE(logind.registerService(QStringLiteral("org.freedesktop.login1")));

        // With false the watch leaves the network alone, so whatever it tells comes from the bus.
        SessionWakeWatch watch(watched, false);
        EXPECT_TRUE(watch.HearsLogind());
        EXPECT_FALSE(watch.HearsNetwork());
        QStringList heard;
        QObject::connect(&watch, &WakeSource::Woke, [&](const QString& why) { heard << why; });

        ASSERT_TRUE(logind.send(PrepareForSleep(true)));
        ASSERT_TRUE(stranger.send(PrepareForSleep(false))) << "not logind";
        ASSERT_TRUE(logind.send(PrepareForSleep(false)));
        // D-Bus signals arrive through the event loop, so it has to run for the watch to hear
        // them.
        EXPECT_TRUE(test::ProcessEventsUntil([&] { return !heard.isEmpty(); }, 5000));
        // Whatever else was on its way has arrived by now.
        test::ProcessEventsUntil([] { return false; }, 300);
        // Of the three signals only the last counts: the first announces sleep, and the second
        // comes from a connection that does not own the name.
        EXPECT_EQ(heard, QStringList{QStringLiteral("resume")});
    }
    for (const char* name : {"watch", "logind", "stranger"})
        QDBusConnection::disconnectFromBus(QLatin1String(name));
}

TEST(SessionWakeWatch, WithoutASystemBusItHearsNoLogind) {
    test::CoreApp();
    SessionWakeWatch watch(QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent"),
                                                         QStringLiteral("none")),
                           false);
    EXPECT_FALSE(watch.HearsLogind());
    // Qt keeps connections by name and hands out the old one when a name is used again, so it is
    // dropped before the next test takes "none".
    QDBusConnection::disconnectFromBus(QStringLiteral("none"));
}

TEST(SessionWakeWatch, OnlyTheNetworkBecomingReachableIsNews) {
    test::CoreApp();
    using R = QNetworkInformation::Reachability;
    // News is a step to Online from anything else, and a new watch counts as not online. Online,
    // Disconnected, Online gives 2, while Online twice gives 1 because the second step changes
    // nothing.
    const struct {
        const char* what;
        std::vector<R> steps;
        int news;
    } cases[] = {
        {"unknown at start, then online", {R::Online}, 1},
        {"down and up again", {R::Online, R::Disconnected, R::Online}, 2},
        {"a local network first", {R::Local, R::Site, R::Online}, 1},
        {"online twice", {R::Online, R::Online}, 1},
        {"going down", {R::Disconnected, R::Local}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new watch for each case, so that the last state of one does not decide the first step
        // of the next.
        SessionWakeWatch watch(
            QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent"),
                                          QStringLiteral("none")),
            false);
        int news = 0;
        QObject::connect(&watch, &WakeSource::Woke, [&](const QString& why) {
            EXPECT_EQ(why, QStringLiteral("network"));
            ++news;
        });
        for (R step : c.steps)
            watch.ReachabilityChanged(step);
        // No event loop runs in between, so each piece of news must have been told before
        // ReachabilityChanged returned.
        EXPECT_EQ(news, c.news);
        QDBusConnection::disconnectFromBus(QStringLiteral("none"));
    }
}

} // namespace
} // namespace orvenda
