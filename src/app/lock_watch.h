// News that nobody can see the desktop: the session is locked. Rounds rest meanwhile.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QtDBus/QDBusConnection>

namespace orvenda {

class RefreshEngine;

// Where such news comes from; the program hears SessionLockWatch, tests a source of their own.
class LockSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    bool Locked() const { return locked_; }

Q_SIGNALS:
    void LockedChanged(bool locked);

protected:
    // Tells the news when it is news.
    void SetLocked(bool locked);

private:
    bool locked_ = false;
};

// logind's LockedHint of this session (asked by GetSession of XDG_SESSION_ID, or "auto", and
// followed through PropertiesChanged on the system bus); where logind does not answer, the
// screen saver's ActiveChanged on the session bus (org.freedesktop.ScreenSaver and
// org.gnome.ScreenSaver). With neither, the session never counts as locked.
class SessionLockWatch final : public LockSource {
    Q_OBJECT
public:
    explicit SessionLockWatch(const QDBusConnection& systemBus = QDBusConnection::systemBus(),
                              const QDBusConnection& sessionBus = QDBusConnection::sessionBus(),
                              QObject* parent = nullptr);

    bool HearsLogind() const { return !sessionPath_.isEmpty(); }
    bool HearsScreenSaver() const { return hearsScreenSaver_; }

private Q_SLOTS:
    void SessionPropertiesChanged(const QString& interface, const QVariantMap& changed,
                                  const QStringList& invalidated);
    void ScreenSaverActiveChanged(bool active);

private:
    void ReadLockedHint();

    QDBusConnection systemBus_;
    QString sessionPath_; // logind's object of this session, empty when logind does not answer
    bool hearsScreenSaver_ = false;
};

// The engine rests while the source says locked, from now on.
void ConnectLockSource(LockSource& source, RefreshEngine& engine);

} // namespace orvenda
