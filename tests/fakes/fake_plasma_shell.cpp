// A stand-in for Plasma's shell on a private session bus, for the tests of a desktop that
// starts after the program: after a delay it takes the name org.kde.plasmashell and answers
// org.kde.PlasmaShell.evaluateScript as the shell does, with one desktop. A script that prints
// the wallpaper is answered with the one given on the command line, in the one line the
// program's read script prints; every script is appended to the log file, followed by a line
// "----".
//   fake_plasma_shell DELAY_MS WALLPAPER FILL_MODE LOG
#include <QCoreApplication>
#include <QFile>
#include <QTimer>
#include <QUrl>
#include <QtDBus/QDBusConnection>

#include <cstdio>

namespace {

class Shell : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.PlasmaShell")
public:
    Shell(QString wallpaper, QString fillMode, QString log)
        : wallpaper_(std::move(wallpaper)), fillMode_(std::move(fillMode)), log_(std::move(log)) {}

public Q_SLOTS:
    QString evaluateScript(const QString& script) {
        QFile log(log_);
        if (log.open(QIODevice::Append))
            log.write(script.toUtf8() + "\n----\n");
        if (script.contains(QLatin1String("print(desktops().length")))
            return QStringLiteral("1"); // one desktop loaded
        if (!script.contains(QLatin1String("print(")))
            return {};
        const QByteArray image = QUrl::toPercentEncoding(QStringLiteral("file://") + wallpaper_);
        return QStringLiteral("Image=") + QString::fromLatin1(image) +
               QStringLiteral(" FillMode=") + fillMode_ + QLatin1Char('\n');
    }

private:
    QString wallpaper_;
    QString fillMode_;
    QString log_;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        std::fprintf(stderr, "usage: fake_plasma_shell DELAY_MS WALLPAPER FILL_MODE LOG\n");
        return 2;
    }
    Shell shell(args[2], args[3], args[4]);
    QTimer::singleShot(args[1].toInt(), &app, [&shell] {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.registerObject(QStringLiteral("/PlasmaShell"), &shell,
                                QDBusConnection::ExportAllSlots) ||
            !bus.registerService(QStringLiteral("org.kde.plasmashell"))) {
            std::fprintf(stderr, "fake_plasma_shell: cannot take its name on the bus\n");
            QCoreApplication::exit(1);
        }
    });
    return app.exec();
}

#include "fake_plasma_shell.moc"
