// The real program's tray icon on a real StatusNotifier host: plasmashell's system tray under
// Xvfb, on a private session bus. The icon registers with the watcher, activating it over
// D-Bus (as a left click on the host does) shows the window, and the menu the host shows offers
// Show, About and Close.
#include "fakes/program_runner.h"
#include "fakes/qt_test_app.h"
#include "wallpaper/real_desktop_support.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QThread>
#include <QtDBus/QDBusArgument>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusVariant>

#include <gtest/gtest.h>

namespace orvenda {
namespace {

constexpr QSize kScreen(800, 600);
// An upper limit for each wait, not a fixed delay: the conditions are polled through Eventually.
constexpr int kWaitMs = 30000;

// Waits up to 10 seconds for the answer. A failed call throws nothing but comes back as a message
// of type ErrorMessage, so callers have to look at the type or the arguments.
QDBusMessage Call(const QString& service, const QString& path, const QString& interface,
                  const QString& method, const QVariantList& args = {}) {
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, method);
    call.setArguments(args);
    return QDBusConnection::sessionBus().call(call, QDBus::Block, 10000);
}

QVariant Property(const QString& service, const QString& path, const QString& interface,
                  const QString& name) {
    const QDBusMessage reply =
        Call(service, path, QStringLiteral("org.freedesktop.DBus.Properties"),
             QStringLiteral("Get"), {interface, name});
    // An error gives an invalid QVariant, which turns into false or an empty list. The waiting
    // code can therefore ask before the watcher is on the bus and simply try again.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    // Get wraps the value in a D-Bus variant, so it is unpacked twice: first to QDBusVariant, then
    // to the value inside.
    return reply.arguments().constFirst().value<QDBusVariant>().variant();
}

// The labels of a dbusmenu layout's children, in order, without their accelerator marks.
QStringList ChildLabels(const QDBusArgument& layout) {
    // A layout is a structure of an id, a property map and an array of children, and each child is
    // a variant holding the same kind of structure. QDBusArgument is read strictly in sequence, so
    // each part must be taken out in this order, even if its value is not used.
    QStringList labels;
    int id = 0;
    QVariantMap properties;
    layout.beginStructure();
    layout >> id >> properties;
    layout.beginArray();
    while (!layout.atEnd()) {
        QDBusVariant child;
        layout >> child;
        const QDBusArgument item = child.variant().value<QDBusArgument>();
        int childId = 0;
        QVariantMap childProperties;
        item.beginStructure();
        item >> childId >> childProperties;
        item.beginArray();
        // Entries of submenus are read and dropped, to bring the reader to the end of the array
        // before it is closed. Their labels do not appear in the result.
        while (!item.atEnd()) {
            QDBusVariant grandChild;
            item >> grandChild;
        }
        item.endArray();
        item.endStructure();
        // The menu protocol may leave out properties that have their default value, so a missing
        // "visible" counts as true and a missing "type" as an ordinary item.
        if (childProperties.value(QStringLiteral("visible"), true).toBool() &&
            childProperties.value(QStringLiteral("type")).toString() != QStringLiteral("separator"))
            labels << childProperties.value(QStringLiteral("label"))
                          .toString()
                          .remove(QLatin1Char('&'));
    }
    layout.endArray();
    layout.endStructure();
    return labels;
}

// Holds three layers that depend on one another: the display with its bus, the Plasma shell as
// tray host, and the program under test. SetUp starts the first two; each test starts the program
// itself once the host is ready.
class PlasmaTray : public ::testing::Test {
protected:
    void SetUp() override {
        // The KDE variables describe a Plasma session to what runs in it. The last two select
        // software rendering, as Xvfb has no graphics hardware to draw with.
        session = std::make_unique<test::X11Session>(kScreen,
                                                     Environment{{"XDG_CURRENT_DESKTOP", "KDE"},
                                                                 {"KDE_SESSION_VERSION", "5"},
                                                                 {"KDE_FULL_SESSION", "true"},
                                                                 {"QT_QUICK_BACKEND", "software"},
                                                                 {"LIBGL_ALWAYS_SOFTWARE", "1"}});
        ASSERT_TRUE(session->error().empty()) << session->error();
        // A missing tool fails the test and does not skip it, so a machine without Plasma cannot
        // appear to have passed.
        for (const char* program : {"plasmashell", "xdotool"})
            ASSERT_TRUE(test::HaveProgram(program))
                << program << " is not installed (scripts/test-desktops installs it)";
        shell = std::make_unique<test::ServerProcess>("plasmashell", std::vector<std::string>{},
                                                      std::map<std::string, std::string>{}, false);
        // The shell needs time to set up its tray. A listed item is accepted as well as a
        // registered host, and either one ends the wait.
        ASSERT_TRUE(
            test::Eventually([] { return !Hosted().isEmpty() || HostRegistered(); }, kWaitMs))
            << "no StatusNotifier host registered with the watcher";
    }
    // Ends the processes in the reverse order of their start, so the program and the shell do not
    // lose the display and the bus while they run. It also runs after a failed SetUp, when some of
    // these pointers are still null and reset() does nothing.
    void TearDown() override {
        program.reset();
        shell.reset();
        session.reset();
    }

    static bool HostRegistered() {
        return Property(kWatcher, kWatcherPath, kWatcher,
                        QStringLiteral("IsStatusNotifierHostRegistered"))
            .toBool();
    }
    // The items the watcher lists: "service/path" or "service".
    static QStringList Hosted() {
        return Property(kWatcher, kWatcherPath, kWatcher,
                        QStringLiteral("RegisteredStatusNotifierItems"))
            .toStringList();
    }

    // An assertion in here leaves only this function, so each test has to check HasFatalFailure()
    // after calling it. Of the session's XDG_ variables only XDG_CURRENT_DESKTOP and
    // XDG_SESSION_TYPE are passed on, so that a folder variable cannot lead the program out of
    // options.home.
    void StartProgram() {
        test::ProgramOptions options;
        options.args = {QStringLiteral("/hide")};
        options.home = session->Home() + "program/";
        options.isolateNetwork = test::CanIsolateNetwork();
        // The desktop's variables; the program's own folders come from options.home.
        for (const auto& [name, value] : session->Desktop({}).session)
            if (!value.empty() && name != "HOME" &&
                (name.rfind("XDG_", 0) != 0 || name == "XDG_CURRENT_DESKTOP" ||
                 name == "XDG_SESSION_TYPE"))
                options.extra.insert(QString::fromStdString(name), QString::fromStdString(value));
        // Taken from this process, so the program registers on the same bus that the test queries.
        options.extra.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                             qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"));
        // Without this variable Qt does not try to contact a session manager, which would belong
        // to the session the tests were started from.
        options.unset = {QStringLiteral("SESSION_MANAGER")};
        program = std::make_unique<test::RunningProgram>(QStringLiteral(ORVENDA_BINARY), options);
        ASSERT_TRUE(program->Started());
    }

    // The service and object path of the program's item, once the watcher lists it.
    std::pair<QString, QString> ProgramItem() {
        // Stays empty if the wait runs out, and the tests check for that before they use it.
        std::pair<QString, QString> found;
        test::Eventually(
            [&] {
                for (const QString& entry : Hosted()) {
                    // An entry ":1.42/StatusNotifierItem" has its first slash at index 5, which
                    // gives the service ":1.42" and the path "/StatusNotifierItem". A plain
                    // ":1.42" gives -1, and the usual path is filled in.
                    const int slash = entry.indexOf(QLatin1Char('/'));
                    const QString service = slash < 0 ? entry : entry.left(slash);
                    const QString path =
                        slash < 0 ? QStringLiteral("/StatusNotifierItem") : entry.mid(slash);
                    // The tray may list items of other programs too, so the bus is asked which
                    // process owns the connection, and that is compared with the program's own
                    // process id.
                    const QDBusMessage pid =
                        Call(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/"),
                             QStringLiteral("org.freedesktop.DBus"),
                             QStringLiteral("GetConnectionUnixProcessID"), {service});
                    // If the service has gone in the meantime, the first argument is an error
                    // text. It converts to 0, which does not match the process id, so the entry is
                    // passed over.
                    if (!pid.arguments().isEmpty() &&
                        pid.arguments().constFirst().toLongLong() == program->Pid())
                        found = {service, path};
                }
                return !found.first.isEmpty();
            },
            kWaitMs);
        return found;
    }

    bool WindowShown() const {
        // The name is a regular expression, anchored at both ends so that a window with a longer
        // title does not match. Hidden windows are left out, which is what makes this a test of
        // being shown and not just of existing.
        const auto r = test::Run(
            "xdotool", {"search", "--onlyvisible", "--name", "^Orvenda " ORVENDA_VERSION "$"});
        return r.exitCode == 0 && !r.out.empty();
    }

    // The watcher uses one name for both its service and its interface, so this is passed for
    // both. kItem is only an interface; the service of an item comes from ProgramItem.
    inline static const QString kWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");
    inline static const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");
    inline static const QString kItem = QStringLiteral("org.kde.StatusNotifierItem");

    // Declared in the order of their start, so that destruction in reverse order would also end
    // the program first and the session last.
    std::unique_ptr<test::X11Session> session;
    std::unique_ptr<test::ServerProcess> shell;
    std::unique_ptr<test::RunningProgram> program;
};

TEST_F(PlasmaTray, TheIconRegistersAndActivatingItShowsTheWindow) {
    StartProgram();
    // A fatal failure in StartProgram does not stop the test by itself. Going on would wait for
    // the icon of a program that did not start.
    ASSERT_FALSE(HasFatalFailure());
    const auto [service, path] = ProgramItem();
    ASSERT_FALSE(service.isEmpty()) << "the program's icon is not among "
                                    << Hosted().join(QLatin1Char(' ')).toStdString() << "\n"
                                    << program->Output().toStdString();
    EXPECT_EQ(Property(service, path, kItem, QStringLiteral("Status")).toString(),
              QStringLiteral("Active"));
    // Checked before the activation; otherwise a window that was open from the start would make
    // the later check pass.
    EXPECT_FALSE(WindowShown()) << "a start with /hide shows no window";

    // The two numbers are the screen position that a host passes along with the click.
    const QDBusMessage activated = Call(service, path, kItem, QStringLiteral("Activate"), {0, 0});
    EXPECT_NE(activated.type(), QDBusMessage::ErrorMessage)
        << activated.errorMessage().toStdString();
    // The call may be answered before the window is on the screen, so its appearance is waited
    // for.
    EXPECT_TRUE(test::Eventually([&] { return WindowShown(); }, kWaitMs))
        << program->Output().toStdString();
    EXPECT_TRUE(program->Running());
}

TEST_F(PlasmaTray, TheMenuOffersShowRefreshNowAboutAndClose) {
    StartProgram();
    ASSERT_FALSE(HasFatalFailure());
    const auto [service, path] = ProgramItem();
    ASSERT_FALSE(service.isEmpty()) << program->Output().toStdString();
    // The item only names the object that holds its menu. That object lives in the same service,
    // so the next call combines this path with the service found before.
    const QString menu =
        Property(service, path, kItem, QStringLiteral("Menu")).value<QDBusObjectPath>().path();
    ASSERT_FALSE(menu.isEmpty());

    // Asks for the root item 0, with a depth of -1 for the whole tree and an empty name list for
    // all properties.
    const QDBusMessage layout = Call(service, menu, QStringLiteral("com.canonical.dbusmenu"),
                                     QStringLiteral("GetLayout"), {0, -1, QStringList{}});
    ASSERT_EQ(layout.type(), QDBusMessage::ReplyMessage) << layout.errorMessage().toStdString();
    // The answer is a revision number followed by the layout, which is why the labels are read
    // from argument 1.
    ASSERT_EQ(layout.arguments().size(), 2);
    EXPECT_EQ(ChildLabels(layout.arguments().at(1).value<QDBusArgument>()),
              (QStringList{QStringLiteral("Show"), QStringLiteral("Refresh now"),
                           QStringLiteral("About"), QStringLiteral("Close")}));
}

} // namespace
} // namespace orvenda
