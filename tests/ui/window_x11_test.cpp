// The real program on a real X server (Xvfb), driven with the mouse through xdotool, in a
// network namespace of its own so that no download leaves the machine.
#include "fakes/qt_test_app.h"
#include "fakes/test_support.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace orvenda {
namespace {

// Runs a short X client; true when it succeeded. Its output goes to `out` if given.
bool RunClient(const QString& program, const QStringList& args, const QString& display,
               QString* out = nullptr) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    process.setProcessEnvironment(env);
    process.start(program, args);
    if (!process.waitForFinished(5000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return false;
    if (out)
        *out = QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
    return true;
}

bool Have(const char* tool) {
    return !QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty();
}

class WindowOnX11 : public testing::Test {
protected:
    void SetUp() override {
        test::CoreApp();
        StartX(QStringLiteral("1280x1024x24"));
    }

    // Skips the test when a tool is missing; otherwise an X server of that screen size runs.
    void StartX(const QString& screen) {
        for (const char* tool : {"Xvfb", "xdotool", "xwininfo", "xprop", "unshare"})
            if (!Have(tool))
                GTEST_SKIP() << tool << " is not installed (scripts/packages/window.txt)";
        if (QProcess::execute(QStringLiteral("unshare"),
                              {QStringLiteral("--net"), QStringLiteral("true")}) != 0)
            GTEST_SKIP() << "unshare --net is not permitted here";
        // -displayfd 1: Xvfb picks a free display and writes its number when it is ready.
        xvfb_.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                             QStringLiteral("-screen"), QStringLiteral("0"), screen,
                                             QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        ASSERT_TRUE(test::ProcessEventsUntil(
            [&] { return xvfb_.canReadLine() || xvfb_.state() == QProcess::NotRunning; }, 10000));
        display_ = QStringLiteral(":") + QString::fromLatin1(xvfb_.readLine()).trimmed();
        ASSERT_NE(display_, QStringLiteral(":"));
    }

    void TearDown() override { StopAll(); }

    void StopAll() {
        for (QProcess* p : {&program_, &xvfb_}) {
            if (p->state() != QProcess::NotRunning) {
                p->terminate();
                if (!p->waitForFinished(5000))
                    p->kill();
                p->waitForFinished(2000);
            }
        }
    }

    void StartProgram(const QStringList& args, const QString& scaleFactor = QString()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QT_SCALE_FACTOR"));
        if (!scaleFactor.isEmpty())
            env.insert(QStringLiteral("QT_SCALE_FACTOR"), scaleFactor);
        env.insert(QStringLiteral("DISPLAY"), display_);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString(dir_.str() + "data"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"),
                   QString::fromStdString(dir_.str() + "config"));
        env.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("none"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        program_.setProcessEnvironment(env);
        program_.setProcessChannelMode(QProcess::MergedChannels);
        program_.start(QStringLiteral("unshare"),
                       QStringList{QStringLiteral("--net"), QStringLiteral(ORVENDA_BINARY)} + args);
        ASSERT_TRUE(program_.waitForStarted(5000));
    }

    // The program's top-level window of that exact title, once it is mapped.
    QString WaitForWindow(const QString& title) {
        QString id;
        test::ProcessEventsUntil(
            [&] {
                QString found;
                RunClient(
                    QStringLiteral("xdotool"),
                    {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                     QStringLiteral("--name"),
                     QStringLiteral("^") + QRegularExpression::escape(title) + QStringLiteral("$")},
                    display_, &found);
                id = found.section(QLatin1Char('\n'), 0, 0);
                return !id.isEmpty();
            },
            15000);
        return id;
    }

    // The window's place and size on the screen in device pixels, as xwininfo tells them.
    QRect WindowGeometry(const QString& window) {
        QString info;
        if (!RunClient(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window}, display_,
                       &info))
            return {};
        const auto field = [&](const char* name) {
            const auto match =
                QRegularExpression(QLatin1String(name) + QStringLiteral(":\\s+\\+?(-?\\d+)"))
                    .match(info);
            return match.hasMatch() ? match.captured(1).toInt() : -99999;
        };
        return {field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"),
                field("Height")};
    }

    int CountDownloads(int layout) {
        output_ += QString::fromLocal8Bit(program_.readAll());
        int n = 0;
        for (int slot = 1; slot <= layout; ++slot)
            n += output_.contains(QRegularExpression(
                     QStringLiteral("slot %1: GET \\S+ -> \\S+/Orvenda/%2/%1\\.tmp")
                         .arg(slot)
                         .arg(layout)))
                     ? 1
                     : 0;
        return n;
    }

    test::TempDir dir_;
    QProcess xvfb_;
    QProcess program_;
    QString display_;
    QString output_;
};

TEST_F(WindowOnX11, ShowsItsVersionedTitleAtItsSizeAndTheNineRadioStartsNineDownloads) {
    StartProgram({QStringLiteral("--verbose")});
    const QString title = QStringLiteral("Orvenda " ORVENDA_VERSION);
    const QString window = WaitForWindow(title);
    ASSERT_FALSE(window.isEmpty()) << QString::fromLocal8Bit(program_.readAll()).toStdString();

    QString info;
    ASSERT_TRUE(
        RunClient(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window}, display_, &info));
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Width: 784\\b"))))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Height: 512\\b"))));
    // No window manager places it: it stands where the program put it, centred on the
    // 1280 x 1024 screen.
    EXPECT_TRUE(
        info.contains(QRegularExpression(QStringLiteral("Absolute upper-left X: +248\\b"))));
    EXPECT_TRUE(
        info.contains(QRegularExpression(QStringLiteral("Absolute upper-left Y: +256\\b"))));

    // Fixed size (no maximising) and the program's icon, as the window manager is told.
    QString hints;
    ASSERT_TRUE(RunClient(QStringLiteral("xprop"),
                          {QStringLiteral("-id"), window, QStringLiteral("WM_NORMAL_HINTS"),
                           QStringLiteral("_NET_WM_ICON")},
                          display_, &hints));
    EXPECT_TRUE(hints.contains(QStringLiteral("program specified minimum size: 784 by 512")))
        << hints.left(400).toStdString();
    EXPECT_TRUE(hints.contains(QStringLiteral("program specified maximum size: 784 by 512")));
    EXPECT_TRUE(hints.contains(QStringLiteral("Icon (32 x 32)")));

    // The "9" radio: left panel, 112 + 49 / 2, 56 + 47 / 2.
    ASSERT_TRUE(RunClient(QStringLiteral("xdotool"),
                          {QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                           QStringLiteral("136"), QStringLiteral("79"), QStringLiteral("click"),
                           QStringLiteral("1")},
                          display_));
    EXPECT_TRUE(test::ProcessEventsUntil([&] { return CountDownloads(9) == 9; }, 10000))
        << output_.toStdString();
}

// The window at several scale factors on small and large screens: wholly on the screen and
// centred where it fits, at the top left where it does not. Its size follows the scale.
TEST_F(WindowOnX11, OpensWhollyOnTheScreenAtEveryScale) {
    const struct {
        const char* screen;
        const char* scale;
        QSize device; // the window's size in device pixels
        bool fits;
    } cases[] = {
        {"1024x768x24", "1", {784, 512}, true},    {"1600x1000x24", "1.5", {1176, 768}, true},
        {"1366x768x24", "1.5", {1176, 768}, true}, {"1600x1000x24", "2", {1568, 1024}, false},
        {"3840x2160x24", "2", {1568, 1024}, true}, {"1024x600x24", "1.5", {1176, 768}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + " at scale " + c.scale);
        StopAll();
        output_.clear();
        StartX(QString::fromLatin1(c.screen));
        const QStringList size = QString::fromLatin1(c.screen).split(QLatin1Char('x'));
        const QRect screen(0, 0, size[0].toInt(), size[1].toInt());
        StartProgram({}, QString::fromLatin1(c.scale));
        const QString window = WaitForWindow(QStringLiteral("Orvenda " ORVENDA_VERSION));
        ASSERT_FALSE(window.isEmpty()) << QString::fromLocal8Bit(program_.readAll()).toStdString();
        const QRect placed = WindowGeometry(window);
        EXPECT_NEAR(placed.width(), c.device.width(), 2);
        EXPECT_NEAR(placed.height(), c.device.height(), 2);
        if (c.fits) {
            EXPECT_TRUE(screen.contains(placed)) << placed.x() << "," << placed.y();
            // Centred, give or take the rounding of a fractional scale.
            EXPECT_NEAR(placed.center().x(), screen.center().x(), 3);
            EXPECT_NEAR(placed.center().y(), screen.center().y(), 3);
        } else {
            EXPECT_EQ(placed.topLeft(), QPoint(0, 0));
        }
    }
}

} // namespace
} // namespace orvenda
