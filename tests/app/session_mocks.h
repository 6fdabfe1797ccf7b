// A private bus standing in for the system bus, with python3-dbusmock's logind and
// NetworkManager on it, and the calls a test makes to them.
#pragma once

#include "fakes/qt_test_app.h"
#include "fakes/test_support.h"
#include "wallpaper/desktop_test_util.h"

#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusConnectionInterface>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusVariant>

#include <memory>
#include <string>
#include <vector>

namespace orvenda::test {

// The Python that has dbusmock: Debian's own, whatever else PATH finds first.
inline const char* const kMockPython = "/usr/bin/python3";

inline bool HaveDbusMock() {
    return HaveProgram("dbus-daemon") &&
           Run(kMockPython, {"-c", "import dbusmock"}, {}).exitCode == 0;
}

class MockSystemBus {
public:
    // name: the test's own connection to the bus, unique in the process.
    MockSystemBus(const TempDir& dir, const QString& name)
        : name_(name), bus_("dbus-daemon", {"--session", "--nofork", "--print-address=1",
                                            "--address=unix:tmpdir=" + dir.path().string()}) {
        if (!bus_.line().empty())
            connection_ = std::make_unique<QDBusConnection>(
                QDBusConnection::connectToBus(QString::fromStdString(bus_.line()), name_));
    }
    ~MockSystemBus() {
        mocks_.clear();
        connection_.reset();
        QDBusConnection::disconnectFromBus(name_);
    }

    bool Ready() const { return connection_ && connection_->isConnected(); }
    std::string Address() const { return bus_.line(); }
    QDBusConnection& Connection() { return *connection_; }

    // Starts dbusmock's template on the bus, as its system bus; true once its name is there.
    bool StartTemplate(const std::string& name, const QString& service) {
        mocks_.push_back(std::make_unique<ServerProcess>(
            kMockPython, std::vector<std::string>{"-m", "dbusmock", "--system", "--template", name},
            std::map<std::string, std::string>{{"DBUS_SYSTEM_BUS_ADDRESS", Address()}}, false));
        return ProcessEventsUntil(
            [&] { return connection_->interface()->isServiceRegistered(service).value(); }, 15000);
    }

    QDBusMessage Call(const QString& service, const QString& path, const QString& interface,
                      const QString& method, const QVariantList& args = {}) {
        QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, method);
        call.setArguments(args);
        return connection_->call(call, QDBus::Block, 10000);
    }

    // logind's session `id` of user `uid`, active.
    bool AddLogindSession(const QString& id, uint uid) {
        return Call(QStringLiteral("org.freedesktop.login1"),
                    QStringLiteral("/org/freedesktop/login1"),
                    QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("AddSession"),
                    {id, QStringLiteral("seat0"), uid, QStringLiteral("user"), true})
                   .type() == QDBusMessage::ReplyMessage;
    }
    bool SetLockedHint(const QString& id, bool locked) {
        return Call(QStringLiteral("org.freedesktop.login1"),
                    QStringLiteral("/org/freedesktop/login1/session/") + id,
                    QStringLiteral("org.freedesktop.login1.Session"),
                    QStringLiteral("SetLockedHint"), {locked})
                   .type() == QDBusMessage::ReplyMessage;
    }
    // NetworkManager's Metered property changes (1: yes, 4: guessed no), announced as
    // NetworkManager announces it. (Qt reads the value at start through the primary
    // connection's device, whose properties the mock does not introspect.)
    bool SetMetered(uint metered) {
        // The template has no such property at first.
        if (!meteredAdded_)
            meteredAdded_ =
                Call(QStringLiteral("org.freedesktop.NetworkManager"),
                     QStringLiteral("/org/freedesktop/NetworkManager"),
                     QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("AddProperty"),
                     {QStringLiteral("org.freedesktop.NetworkManager"), QStringLiteral("Metered"),
                      QVariant::fromValue(QDBusVariant(0u))})
                    .type() == QDBusMessage::ReplyMessage;
        return meteredAdded_ &&
               Call(QStringLiteral("org.freedesktop.NetworkManager"),
                    QStringLiteral("/org/freedesktop/NetworkManager"),
                    QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("UpdateProperties"),
                    {QStringLiteral("org.freedesktop.NetworkManager"),
                     QVariantMap{{QStringLiteral("Metered"), metered}}})
                       .type() == QDBusMessage::ReplyMessage;
    }

private:
    QString name_;
    ServerProcess bus_;
    std::unique_ptr<QDBusConnection> connection_;
    std::vector<std::unique_ptr<ServerProcess>> mocks_;
    bool meteredAdded_ = false;
};

} // namespace orvenda::test
