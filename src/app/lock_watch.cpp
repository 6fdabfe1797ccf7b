/*
 * Keeps one flag, whether the session is locked, and passes its changes to the engine as pauses.
 * The constructor tries logind first and turns to the screen saver signals only when no
 * subscription to a logind session came about. Answers and signals alike end in SetLocked, which
 * drops repeats, and ConnectLockSource gives the engine the flag as it stands, then each change.
 */
#include "app/lock_watch.h"

#include "engine/refresh_engine.h"

#include <QLoggingCategory>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusObjectPath>
#include <QtDBus/QDBusVariant>

namespace orvenda {

namespace {

Q_LOGGING_CATEGORY(lcLock, "orvenda.lock", QtWarningMsg)

const QString kLogind = QStringLiteral("org.freedesktop.login1");
const QString kSessionInterface = QStringLiteral("org.freedesktop.login1.Session");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kLockedHint = QStringLiteral("LockedHint");
// At start-up a bus that does not answer must not hold the window back for long.
constexpr int kCallTimeoutMs = 2000;

} // namespace

void LockSource::SetLocked(bool locked) {
    // Both screen saver names may report the same lock; the second report ends here, so listeners
    // hear of it once.
    if (locked == locked_)
        return;
    // Stored before the signal, so a slot that asks Locked() already gets the new value.
    locked_ = locked;
    Q_EMIT LockedChanged(locked);
}

SessionLockWatch::SessionLockWatch(const QDBusConnection& systemBus,
                                   const QDBusConnection& sessionBus, QObject* parent)
    : LockSource(parent), systemBus_(systemBus) {
    if (systemBus_.isConnected()) {
        const QString id = qEnvironmentVariable("XDG_SESSION_ID", QStringLiteral("auto"));
        QDBusMessage call = QDBusMessage::createMethodCall(
            kLogind, QStringLiteral("/org/freedesktop/login1"),
            QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("GetSession"));
        call << id;
        // This blocks the constructor, for two seconds at most; a timeout comes back as an error
        // message and takes the else branch.
        const QDBusMessage reply = systemBus_.call(call, QDBus::Block, kCallTimeoutMs);
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
            const QString path = reply.arguments().constFirst().value<QDBusObjectPath>().path();
            // The path is kept only once the subscription stands, because HearsLogind() judges by
            // it: a path without signals would shut out the screen saver.
            if (!path.isEmpty() &&
                systemBus_.connect(
                    kLogind, path, kProperties, QStringLiteral("PropertiesChanged"), this,
                    SLOT(SessionPropertiesChanged(QString, QVariantMap, QStringList))))
                sessionPath_ = path;
        } else {
            qCInfo(lcLock, "logind gives no session \"%s\": %s", qPrintable(id),
                   qPrintable(reply.errorMessage()));
        }
    }
    // Read after subscribing, so a lock that falls between the two steps is not missed.
    if (HearsLogind()) {
        ReadLockedHint();
    } else if (sessionBus.isConnected()) {
        QDBusConnection bus = sessionBus;
        for (const char* name : {"org.freedesktop.ScreenSaver", "org.gnome.ScreenSaver"}) {
            const QString service = QLatin1String(name);
            // "org.gnome.ScreenSaver" gives the path "/org/gnome/ScreenSaver"; the name serves as
            // service and interface too.
            const QString path =
                QLatin1Char('/') + QString(service).replace(QLatin1Char('.'), QLatin1Char('/'));
            // The connect call stands left of the ||, so the second name is subscribed even when
            // the first succeeded.
            hearsScreenSaver_ = bus.connect(service, path, service, QStringLiteral("ActiveChanged"),
                                            this, SLOT(ScreenSaverActiveChanged(bool))) ||
                                hearsScreenSaver_;
        }
    }
    qCInfo(lcLock, "news of the session's lock: %s",
           HearsLogind()       ? "logind"
           : hearsScreenSaver_ ? "the screen saver"
                               : "none");
}

void SessionLockWatch::ReadLockedHint() {
    QDBusMessage call =
        QDBusMessage::createMethodCall(kLogind, sessionPath_, kProperties, QStringLiteral("Get"));
    call << kSessionInterface << kLockedHint;
    const QDBusMessage reply = systemBus_.call(call, QDBus::Block, kCallTimeoutMs);
    // A failed or empty answer leaves the flag as it was, which at the start means unlocked.
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
        SetLocked(reply.arguments().constFirst().value<QDBusVariant>().variant().toBool());
}

void SessionLockWatch::SessionPropertiesChanged(const QString& interface,
                                                const QVariantMap& changed,
                                                const QStringList& invalidated) {
    if (interface != kSessionInterface)
        return;
    if (const auto found = changed.find(kLockedHint); found != changed.end()) {
        qCInfo(lcLock, "LockedHint %d", int(found->toBool()));
        // An invalidated property is named without its value, so that has to be asked for.
        SetLocked(found->toBool());
    } else if (invalidated.contains(kLockedHint)) {
        ReadLockedHint();
    }
}

void SessionLockWatch::ScreenSaverActiveChanged(bool active) {
    qCInfo(lcLock, "screen saver %s", active ? "active" : "gone");
    SetLocked(active);
}

void ConnectLockSource(LockSource& source, RefreshEngine& engine) {
    // The signal tells only changes, so a session already locked must be handed over here.
    engine.SetPaused(source.Locked());
    // The connection ends with the source, but the engine is held by reference and must outlive
    // the source's last signal.
    QObject::connect(&source, &LockSource::LockedChanged, &source, [&engine](bool locked) {
        qCInfo(lcLock, "%s", locked ? "locked: rounds rest" : "unlocked: a round now");
        engine.SetPaused(locked);
    });
}

} // namespace orvenda
