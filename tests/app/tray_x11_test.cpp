// The real program on a real X desktop with a real XEmbed tray host, driven as a user would:
// the tray icon, minimise, the ways out and one running copy.
#include "app/x_desktop.h"

#include <csignal>

namespace orvenda {
namespace {

using test::Eventually;
using test::kBinary;
using test::kWaitMs;
namespace fs = std::filesystem;

using TrayDesktop = test::XDesktopTest;

TEST_F(TrayDesktop, AHiddenStartDocksItsIconAndALeftClickShowsTheWindow) {
    auto program = StartDocked();
    // One look is enough: Start returns only once the program's wallpaper is set and a second
    // start with /hide has exited with 0. That second start is therefore covered too: it must not
    // bring up the window.
    EXPECT_TRUE(MainWindow().empty()) << "a start with /hide shows no window";

    ClickIcon("1");
    EXPECT_TRUE(Eventually([&] { return !MainWindow().empty(); }));
    EXPECT_TRUE(program->Running());
}

TEST_F(TrayDesktop, TheIconDocksWhenTheTrayHostStartsAfterTheProgram) {
    // Start and not StartDocked, which would put the tray host there first and undo the order
    // under test.
    auto program = Start({QStringLiteral("/hide"), QStringLiteral("--verbose")});
    // TrayIcon takes a visible window of the program's class of at most 64 by 64 pixels for the
    // icon. Finding none here shows that the wait below sees the icon arrive.
    EXPECT_TRUE(TrayIcon().empty());
    StartTrayHost();
    ASSERT_TRUE(Eventually([&] { return !TrayIcon().empty(); })) << "the icon did not dock";
    EXPECT_TRUE(Eventually([&] {
        return program->Output().contains(QStringLiteral("tray host available"));
    })) << "the program noticed the host:\n"
        << program->Output().toStdString();
    ClickIcon("1");
    EXPECT_TRUE(Eventually([&] { return !MainWindow().empty(); }));
}

TEST_F(TrayDesktop, MinimisingHidesTheWindowAndTheIconStays) {
    // The empty list replaces the default /hide, so this start shows the main window.
    auto program = StartDocked({});
    // The id has to be kept: MainWindow searches visible windows only and cannot find this one
    // while it is hidden, yet WmState needs it.
    const std::string window = MinimiseMainWindow();
    ASSERT_FALSE(window.empty()) << "no window to minimise";
    EXPECT_TRUE(Eventually([&] { return x_->WmState(window) == 0; })) << "withdrawn, not iconic";
    // Still hidden a moment later: nothing puts it back by itself.
    EXPECT_FALSE(Eventually([&] { return !MainWindow().empty(); }, 1000));
    EXPECT_FALSE(TrayIcon().empty());
    EXPECT_TRUE(program->Running());

    ClickIcon("1");
    ASSERT_TRUE(Eventually([&] { return !MainWindow().empty(); })) << "shown again, not minimised";
}

TEST_F(TrayDesktop, WithoutATrayHostMinimisingMinimisesAsUsual) {
    auto program = Start({});
    const std::string window = MinimiseMainWindow();
    ASSERT_FALSE(window.empty()) << "no window to minimise";
    // Iconified by the window manager, not withdrawn: the task bar can bring it back.
    EXPECT_FALSE(Eventually([&] { return x_->WmState(window) != 3; }, 1000));
    // A second start brings it back.
    const test::ProgramRun second = RunAgain({});
    // RunAgain waits for the second copy to end, so an exit code of 0 means it did not stay as
    // another running program.
    EXPECT_EQ(second.exitCode, 0) << second.output.toStdString();
    EXPECT_TRUE(Eventually([&] { return !MainWindow().empty(); }));
}

// Minimised without a tray host the window is off the screen as a hidden one is: the pictures
// go on being renewed.
TEST_F(TrayDesktop, WithoutATrayHostAMinimisedWindowStillRenewsThePictures) {
    // Written before Start, in place of the seeded file, so that the program begins with the short
    // refresh interval.
    test::WriteFile(SettingsFile(), "[main]\nCurrentFrames=4\nStartUp=0\nRefreshTime=1\n");
    auto program = Start({QStringLiteral("--verbose")});
    ASSERT_FALSE(MainWindow().empty());
    // The count must be taken before minimising. A round started by the minimising would otherwise
    // already be in it, and the wait for a higher count would need one round more.
    const int before = test::SteadyRounds(*program); // on screen: no timer rounds
    ASSERT_FALSE(MinimiseMainWindow().empty()) << "no window to minimise";
    EXPECT_TRUE(Eventually([&] { return test::RoundsStarted(*program) > before; }))
        << program->Output().toStdString();
    // With 1 round before, the wait above needs a second and this one a third, which shows that
    // the rounds repeat. The 15 seconds leave five to spare over the interval.
    EXPECT_TRUE(Eventually([&] { return test::RoundsStarted(*program) > before + 1; }, 15000))
        << "and again after the ten seconds";
}

TEST_F(TrayDesktop, RefreshNowInTheTrayMenuStartsOneRound) {
    // A long interval, so that no round of the timer mixes with the one asked for from the menu.
    test::WriteFile(SettingsFile(), "[main]\nCurrentFrames=4\nStartUp=0\nRefreshTime=30\n");
    auto program = StartDocked({QStringLiteral("/hide"), QStringLiteral("--verbose")});
    const int before = test::SteadyRounds(*program);
    ASSERT_GE(before, 1) << program->Output().toStdString();
    OpenTrayMenu();
    // Nothing is selected when the menu opens: the first Down goes to the first item, the next to
    // the second.
    Keys({"Down", "Down", "Return"}); // the second item
    EXPECT_TRUE(Eventually([&] { return test::RoundsStarted(*program) > before; }))
        << program->Output().toStdString();
    // The wait above would also pass with two or more extra rounds; only this comparison shows
    // that there was exactly one.
    EXPECT_EQ(test::SteadyRounds(*program, 2000), before + 1) << "one round";
    // The output goes back to the start of the program, so the rounds before the click count too:
    // with 1 before, 4 * (1 + 1) = 8 requests.
    EXPECT_EQ(program->Output().count(QStringLiteral(": GET ")), 4 * (before + 1))
        << "of the four pictures";
    EXPECT_TRUE(MainWindow().empty()) << "the window stays hidden";
}

TEST_F(TrayDesktop, CloseInTheTrayMenuAsksAndNoLeavesEverythingAsItWas) {
    auto program = StartDocked();
    const std::string settingsBefore = test::ReadFile(SettingsFile());

    CloseFromTrayMenu();
    // A failed ASSERT inside CloseFromTrayMenu leaves only that helper and the test goes on;
    // KeysTo then fails by itself on the empty window id.
    KeysTo(Question(), {"Escape"}); // the box's No
    EXPECT_TRUE(Eventually([&] { return Question().empty(); }));
    // The condition is the unwanted event, so a pass takes the full second. The single looks that
    // follow thus come well after the answer.
    EXPECT_FALSE(Eventually([&] { return !program->Running(); }, 1000));
    EXPECT_FALSE(TrayIcon().empty());
    EXPECT_TRUE(MainWindow().empty()) << "the hidden window stays hidden";
    EXPECT_EQ(test::ReadFile(SettingsFile()), settingsBefore);
    EXPECT_TRUE(ShowsProgramWallpaper());
}

TEST_F(TrayDesktop, AltF4AndYesSavesRestoresTheUserWallpaperAndEnds) {
    auto program = StartDocked({});
    ASSERT_TRUE(Eventually([&] { return !MainWindow().empty(); }));
    // The seeded file lacks this key and start-up must not have added it. The RefreshTime=10
    // looked for at the end can then come only from the save on closing.
    EXPECT_EQ(test::ReadFile(SettingsFile()).find("RefreshTime="), std::string::npos);

    const std::string window = MainWindow();
    // Alt+F4 is the window manager's key, so KeysTo first waits until openbox has made this window
    // the active one.
    KeysTo(window, {"alt+F4"});
    ASSERT_TRUE(Eventually([&] { return !Question().empty(); }))
        << "no question; window " << window << ", active " << Xdo({"getactivewindow"}) << ", focus "
        << Xdo({"getwindowfocus"}) << ", shown " << MainWindow() << "\n"
        << program->Output().toStdString();
    EXPECT_TRUE(program->Running());
    KeysTo(Question(), {"y"});

    ExpectEndedSavedAndRestored(*program);
    EXPECT_TRUE(TrayIcon().empty());
}

TEST_F(TrayDesktop, ExitRequestEndsTheRunningCopyWithoutSavingAndRestoresTheWallpaper) {
    auto program = StartDocked();
    // What the program holds in memory (every key) differs from the file (three keys).
    const std::string settingsBefore = test::ReadFile(SettingsFile());
    // A save would add this key, so comparing the whole file below can tell a save from none.
    ASSERT_EQ(settingsBefore.find("RefreshTime="), std::string::npos);

    const test::ProgramRun exit = RunAgain({QStringLiteral("--exit")});
    EXPECT_EQ(exit.exitCode, 0);
    EXPECT_TRUE(exit.output.contains(QStringLiteral("ended"))) << exit.output.toStdString();
    // The wait for the first copy is separate, because RunAgain waits only for the copy that
    // carried the request.
    ASSERT_TRUE(program->WaitForExit(kWaitMs));
    EXPECT_EQ(program->ExitCode(), 0);
    EXPECT_EQ(test::ReadFile(SettingsFile()), settingsBefore) << "nothing saved";
    EXPECT_TRUE(ShowsUserWallpaper()) << PictureUri();
    EXPECT_TRUE(TrayIcon().empty());
}

TEST_F(TrayDesktop, ASecondStartShowsTheFirstCopysWindowAndAHiddenOneOnlyEnds) {
    auto program = StartDocked();

    // The hidden start has to come first: after the plain one the window is on the screen, and its
    // absence could no longer be checked.
    const test::ProgramRun hidden = RunAgain({QStringLiteral("/hide")});
    EXPECT_EQ(hidden.exitCode, 0) << hidden.output.toStdString();
    EXPECT_FALSE(Eventually([&] { return !MainWindow().empty(); }, 1000));

    const test::ProgramRun second = RunAgain({});
    EXPECT_EQ(second.exitCode, 0) << second.output.toStdString();
    EXPECT_TRUE(Eventually([&] { return !MainWindow().empty(); }));
    // Search counts visible windows only. A second copy that had stayed with an icon of its own
    // would make it three.
    EXPECT_EQ(Search({"--classname", "^orvenda$"}).size(), 2u) << "one icon, one window";
}

TEST_F(TrayDesktop, ASettingsFileThatCannotBeWrittenAtCloseIsShownAndTheProgramStays) {
    auto program = StartDocked();
    // A folder where the file should be: no write can replace it, not even root's.
    const std::string settingsBefore = test::ReadFile(SettingsFile());
    fs::remove(SettingsFile());
    // The inner folder keeps the outer one from being empty, so simply removing the path fails as
    // well.
    fs::create_directories(SettingsFile() / "in the way");

    CloseFromTrayMenu();
    KeysTo(Question(), {"y"});
    ASSERT_TRUE(Eventually([&] { return !Visible("Error").empty(); })) << "no error shown";
    const QString message = QStringLiteral("Unable to write to %1")
                                .arg(QString::fromStdString(SettingsFile().string()));
    EXPECT_TRUE(Eventually([&] { return program->Output().contains(message); }))
        << program->Output().toStdString();
    EXPECT_TRUE(program->Running());
    EXPECT_FALSE(TrayIcon().empty()) << "the icon stays";
    // Looked at while the error box is still open: the user's wallpaper may come back only after
    // the settings are saved.
    EXPECT_TRUE(ShowsProgramWallpaper()) << "not restored before a save that worked";
    KeysTo(Visible("Error"), {"Return"});
    EXPECT_TRUE(Eventually([&] { return Visible("Error").empty(); }));
    EXPECT_FALSE(Eventually([&] { return !program->Running(); }, 1000));

    // Once the way is clear, trying again works.
    fs::remove_all(SettingsFile());
    // The old text lacks RefreshTime, so finding that key at the end proves that the second
    // attempt really wrote the file.
    test::WriteFile(SettingsFile(), settingsBefore);
    CloseFromTrayMenu();
    KeysTo(Question(), {"y"});
    ExpectEndedSavedAndRestored(*program);
}

TEST_F(TrayDesktop, SigtermSavesRestoresAndEndsWithoutAQuestion) {
    auto program = StartDocked();

    // Left to its default action, SIGTERM would end the process on the spot. Saved settings and a
    // restored wallpaper show that the program went through its own closing steps.
    program->Signal(SIGTERM);
    ExpectEndedSavedAndRestored(*program);
    EXPECT_TRUE(TrayIcon().empty());
}

TEST_F(TrayDesktop, TheEndOfTheSessionWhileTheQuestionIsOpenStillSavesAndRestores) {
    auto program = StartDocked();
    CloseFromTrayMenu();

    // Nobody answers the open question: the signal alone has to end the program, and the question
    // must be gone afterwards.
    program->Signal(SIGHUP);
    ExpectEndedSavedAndRestored(*program);
}

TEST_F(TrayDesktop, ShowInTheTrayMenuShowsTheWindow) {
    auto program = StartDocked();
    OpenTrayMenu();
    Keys({"Down", "Return"}); // the first item
    EXPECT_TRUE(Eventually([&] { return !MainWindow().empty(); }));
    // No question means that the keys did not reach Close, the item that asks.
    EXPECT_TRUE(Question().empty());
}

} // namespace
} // namespace orvenda
