/*
 * Checks the autostart entry from its location to the command it finally runs. The first tests
 * cover the path lookup and the escaping of the Exec value as plain strings. The later ones write
 * entries for programs in awkwardly named folders and read them back through a parser, the
 * desktop-file validator, gio and systemd's generator, each of which must arrive at the same
 * argument list. The last covers switching the entry off.
 */
#include "settings/autostart_entry.h"

#include "desktop_exec_parser.h"
#include "fakes/program_runner.h"
#include "fakes/qt_test_app.h"
#include "fakes/test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>
#include <unistd.h>

namespace orvenda {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// Runs a program (an absolute path) with the arguments, no shell involved.
test::ProgramRun RunCommand(const std::string& program, const std::vector<std::string>& args) {
    // Called before RunProgram, so that the Qt application object is there when the program is
    // run.
    test::CoreApp();
    test::ProgramOptions options;
    for (const auto& arg : args)
        options.args << QString::fromStdString(arg);
    options.runMs = 60000;
    return test::RunProgram(QString::fromStdString(program), options);
}

TEST(AutostartEntry, PathFollowsXdgConfigHome) {
    // The lookup stands in for the user database. An empty answer means that no home folder is
    // known there.
    const HomeLookup noHome = [] { return std::string(); };
    const HomeLookup passwdHome = [] { return std::string("/home/from-passwd"); };
    EXPECT_EQ(AutostartEntryPath({{"XDG_CONFIG_HOME", "/x/cfg"}, {"HOME", "/home/u"}}, noHome),
              "/x/cfg/autostart/orvenda.desktop");
    EXPECT_EQ(AutostartEntryPath({{"HOME", "/home/u"}}, noHome),
              "/home/u/.config/autostart/orvenda.desktop");
    // An empty XDG_CONFIG_HOME counts as unset, so HOME decides.
    EXPECT_EQ(AutostartEntryPath({{"XDG_CONFIG_HOME", ""}, {"HOME", "/home/u"}}, noHome),
              "/home/u/.config/autostart/orvenda.desktop");
    // A relative XDG_CONFIG_HOME is invalid by the XDG rules and ignored.
    EXPECT_EQ(AutostartEntryPath({{"XDG_CONFIG_HOME", "cfg"}, {"HOME", "/home/u/"}}, noHome),
              "/home/u/.config/autostart/orvenda.desktop");
    // The lookup is the last resort, needed when neither variable is given. If it has no answer
    // either, there is no place for the entry and the call throws.
    EXPECT_EQ(AutostartEntryPath({}, passwdHome),
              "/home/from-passwd/.config/autostart/orvenda.desktop");
    EXPECT_THROW(AutostartEntryPath({}, noHome), std::runtime_error);
}

TEST(AutostartEntry, RunningProgramPathIsThisTestProgram) {
    const std::string path = RunningProgramPath();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), '/');
    // Compares the files themselves rather than the spelling of their paths.
    EXPECT_TRUE(fs::equivalent(path, "/proc/self/exe"));
}

TEST(AutostartEntry, ExecValueEscapesByTheDesktopEntryRules) {
    EXPECT_EQ(AutostartExecValue("/usr/bin/orvenda"), "\"/usr/bin/orvenda\" /hide");
    // Two layers of escaping meet here. Quoting in Exec turns $ into \$, and the escaping of
    // string values then doubles the backslash, giving \\$ in the file. A backslash in the path
    // becomes two and then four, which the C++ literal writes as eight.
    EXPECT_EQ(AutostartExecValue("/opt/a b/$x\"y`z\\w/orvenda"),
              "\"/opt/a b/\\\\$x\\\\\"y\\\\`z\\\\\\\\w/orvenda\" /hide");
    // A percent sign introduces a field code in Exec, so it is doubled. Such a path is also passed
    // as an argument of env instead of standing first as the program.
    EXPECT_EQ(AutostartExecValue("/opt/100%/orvenda"), "/usr/bin/env \"/opt/100%%/orvenda\" /hide");
}

TEST(AutostartEntry, PathsADesktopEntryCannotCarryAreRefused) {
    // In order: empty, relative, a line break, a tab, bytes that never occur in UTF-8, and a
    // two-byte sequence cut off by the slash after it.
    for (const std::string& path :
         {std::string(""), std::string("relative/orvenda"), std::string("/opt/line\nbreak/orvenda"),
          std::string("/opt/tab\there"), std::string("/opt/\xff\xfe/x"),
          std::string("/opt/\xc3/x")}) {
        try {
            AutostartExecValue(path);
            ADD_FAILURE() << "accepted " << path;
        } catch (const std::runtime_error& e) {
            // The same fixed text is expected for every kind of bad path.
            EXPECT_STREQ(e.what(), kAutostartWriteError);
        }
    }
    // Non-ASCII letters are accepted as long as they are valid UTF-8. The literal is split because
    // "d" and "e" would otherwise be read as further digits of \xb6.
    EXPECT_NO_THROW(AutostartExecValue("/opt/\xc3\xbcnic\xc3\xb6"
                                       "de/orvenda"));
}

// Program folder names that need quoting or escaping somewhere.
const std::vector<std::string> kAwkwardFolders = {
    "plain",
    "with blanks  two",
    "double \"quoted\"",
    "it's single",
    "back\\slash",
    "dollar $HOME and ${x}",
    "back`tick`",
    "100% sure %f %%",
    "sh;ell & chars | < > * ? # ( ) ~ =",
    "\xc3\xbcnic\xc3\xb6"
    "de",
};

// Creates an executable script in an awkward folder; it writes its argv, one per line, to
// the file named by ORVENDA_ARGS_OUT (written beside and renamed, so a reader sees it whole).
std::string MakeProgram(const fs::path& root, const std::string& folder) {
    const fs::path dir = root / "programs" / folder;
    fs::create_directories(dir);
    const fs::path program = dir / "orvenda";
    // $0 gives the path the script was started by, and "for a" without a list walks its arguments.
    // The rename happens only if the writing succeeded.
    WriteFile(program, "#!/bin/sh\n"
                       "{ printf '%s\\n' \"$0\"; for a; do printf '%s\\n' \"$a\"; done; }"
                       " > \"$ORVENDA_ARGS_OUT.part\" && mv \"$ORVENDA_ARGS_OUT.part\" "
                       "\"$ORVENDA_ARGS_OUT\"\n");
    fs::permissions(program, fs::perms::owner_all);
    return program.string();
}

// The argument list a launcher should arrive at after undoing all escaping. It repeats the rule
// for percent signs, so it has to change together with AutostartExecValue.
std::vector<std::string> ExpectedArgv(const std::string& program) {
    if (program.find('%') != std::string::npos)
        return {"/usr/bin/env", program, "/hide"};
    return {program, "/hide"};
}

TEST(AutostartEntry, EntryValidatesAndExecParsesBackToTheExactProgramPath) {
    ASSERT_TRUE(fs::exists("/usr/bin/desktop-file-validate"))
        << "desktop-file-validate missing (Debian package desktop-file-utils)";
    TempDir dir;
    for (const auto& folder : kAwkwardFolders) {
        SCOPED_TRACE(folder);
        // No program is created here, because this test only reads the entry's text and never
        // launches it.
        const std::string program = (dir.path() / "programs" / folder / "orvenda").string();
        const AutostartEntry entry{dir.str() + "config/autostart/orvenda.desktop", program};
        UpdateAutostartEntry(entry, true);

        const std::string text = ReadFile(entry.Path);
        EXPECT_EQ(test::DesktopEntryValue(text, "Type"), "Application");
        EXPECT_EQ(test::DesktopEntryValue(text, "Name"), "Orvenda");
        const auto exec = test::DesktopEntryValue(text, "Exec");
        ASSERT_TRUE(exec);
        EXPECT_EQ(test::ParseDesktopExec(*exec), ExpectedArgv(program)) << "Exec=" << *exec;

        const test::ProgramRun check = RunCommand("/usr/bin/desktop-file-validate", {entry.Path});
        EXPECT_EQ(check.exitCode, 0) << check.output.toStdString();
        // The validator also prints warnings for entries it accepts with exit code 0, so the
        // output has to be empty as well.
        EXPECT_EQ(check.output.toStdString(), "");
    }
}

TEST(AutostartEntry, GioLaunchRunsTheProgramWithHide) {
    if (!fs::exists("/usr/bin/gio"))
        GTEST_SKIP() << "gio missing (Debian package libglib2.0-bin)";
    TempDir dir;
    for (const auto& folder : kAwkwardFolders) {
        SCOPED_TRACE(folder);
        const std::string program = MakeProgram(dir.path(), folder);
        const AutostartEntry entry{dir.str() + "config/autostart/orvenda.desktop", program};
        UpdateAutostartEntry(entry, true);

        const fs::path out = dir.path() / "args.txt";
        // An answer left from the previous folder would end the wait below at once and be compared
        // with the wrong program.
        fs::remove(out);
        // env sets the variable for gio, and the launched script inherits it from there.
        const test::ProgramRun launch =
            RunCommand("/usr/bin/env",
                       {"ORVENDA_ARGS_OUT=" + out.string(), "/usr/bin/gio", "launch", entry.Path});
        ASSERT_EQ(launch.exitCode, 0) << launch.output.toStdString();
        // gio returns once the program is started; wait for it to leave its answer.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // Gives up after 30 seconds, so a program that never starts fails the comparison instead
        // of hanging the test.
        while (!fs::exists(out) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::string expected;
        // env replaces itself with the program, so the script sees its own path and /hide but no
        // trace of env.
        for (const auto& arg : ExpectedArgv(program))
            if (arg != "/usr/bin/env")
                expected += arg + "\n";
        EXPECT_EQ(ReadFile(out), expected);
    }
}

TEST(AutostartEntry, SystemdAutostartGeneratorStartsTheExactProgramPath) {
    const std::string generator =
        "/usr/lib/systemd/user-generators/systemd-xdg-autostart-generator";
    if (!fs::exists(generator))
        GTEST_SKIP() << "systemd's autostart generator is not installed";
    TempDir dir;
    for (const auto& folder : kAwkwardFolders) {
        // systemd undoes C escapes in the program path, so a backslash there cannot work.
        if (folder.find('\\') != std::string::npos)
            continue;
        SCOPED_TRACE(folder);
        const std::string program = MakeProgram(dir.path(), folder);
        const AutostartEntry entry{dir.str() + "config/autostart/orvenda.desktop", program};
        UpdateAutostartEntry(entry, true);

        const fs::path units = dir.path() / "units";
        // The folder is emptied for each program, since a unit from an earlier round would satisfy
        // the existence check below.
        fs::remove_all(units);
        fs::create_directory(units);
        // The second variable names a folder with no entries, which keeps those installed on the
        // machine out of the result. The generator expects three output folders, and all three are
        // the same here.
        const test::ProgramRun run =
            RunCommand("/usr/bin/env", {"XDG_CONFIG_HOME=" + dir.str() + "config",
                                        "XDG_CONFIG_DIRS=" + dir.str() + "none", generator,
                                        units.string(), units.string(), units.string()});
        ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
        const fs::path unit = units / "app-orvenda@autostart.service";
        ASSERT_TRUE(fs::exists(unit)) << run.output.toStdString();
        const std::string unitText = ReadFile(unit);
        // The leading line break ties the match to the start of a line.
        const auto at = unitText.find("\nExecStart=");
        ASSERT_NE(at, std::string::npos) << unitText;
        const auto end = unitText.find('\n', at + 1);
        // 11 is the length of the line break plus "ExecStart=". With at = 100 and end = 150 the
        // value starts at 111 and is 39 characters long.
        std::string execStart = unitText.substr(at + 11, end - at - 11);
        // Prefix characters of systemd's command lines come before the program.
        while (!execStart.empty() &&
               std::string(":-@+!|").find(execStart.front()) != std::string::npos)
            execStart.erase(0, 1);
        EXPECT_EQ(test::ParseSystemdExec(execStart), ExpectedArgv(program))
            << "ExecStart=" << execStart;
    }
}

TEST(AutostartEntry, StartUpOffDeletesOnlyTheEntryFile) {
    TempDir dir;
    const AutostartEntry entry{dir.str() + "autostart/orvenda.desktop", "/usr/bin/orvenda"};
    UpdateAutostartEntry(entry, true);
    ASSERT_TRUE(fs::is_regular_file(entry.Path));
    UpdateAutostartEntry(entry, false);
    EXPECT_FALSE(fs::exists(entry.Path));
    EXPECT_TRUE(fs::is_directory(dir.path() / "autostart"));
    // Switching off twice is no error: a missing file is already the wanted state.
    EXPECT_NO_THROW(UpdateAutostartEntry(entry, false));
    // A folder of that name is nothing of ours: it stays.
    fs::create_directory(entry.Path);
    EXPECT_NO_THROW(UpdateAutostartEntry(entry, false));
    EXPECT_TRUE(fs::is_directory(entry.Path));
}

} // namespace
} // namespace orvenda
