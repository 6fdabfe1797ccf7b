// The files the program replaces survive a kill at any moment and a full disk: each is always
// the old version or the new one, whole.
#include "fakes/test_support.h"
#include "platform/data_files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace orvenda {
namespace {

namespace fs = std::filesystem;

// Paths relative to the data folder. Contents and the checks below walk this list, so a file
// missing from it is not compared.
const std::vector<std::string> kFiles = {kSettingsFileName, "autostart/orvenda.desktop",
                                         kReadyBitmapName};

// Returns the writer's exit code, or -1 if it could not be started or was ended by a signal.
// Single quotes carry blanks through the shell, so an argument must not contain such a quote
// itself.
int RunWriter(const std::vector<std::string>& args, std::string* output = nullptr) {
    std::string command = CRASH_WRITER;
    for (const auto& a : args)
        command += " '" + a + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return -1;
    char buffer[512];
    // The output is read to its end even when nobody wants it, so the writer cannot block on a
    // full pipe while pclose waits for it.
    while (std::fgets(buffer, sizeof buffer, pipe))
        if (output)
            *output += buffer;
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::map<std::string, std::string> Contents(const fs::path& dir) {
    std::map<std::string, std::string> files;
    // An absent file gets a marker text instead of being left out, so the maps always have the
    // same keys and can be compared directly.
    for (const auto& name : kFiles)
        files[name] = fs::exists(dir / name) ? test::ReadFile(dir / name) : "<missing>";
    return files;
}

// A child running "crash_writer loop DIR", killed with SIGKILL after delayUs once it is ready.
void KillWhileWriting(const fs::path& dir, int delayUs) {
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        execl(CRASH_WRITER, CRASH_WRITER, "loop", dir.c_str(), static_cast<char*>(nullptr));
        // Reached only if execl fails. _exit leaves without running the exit handlers copied from
        // the test process.
        _exit(127);
    }
    // While the parent held a write end, the read below would never see the end of the pipe if the
    // writer died early.
    close(out[1]);
    // Exactly "ready" and the newline from puts, without a terminating zero. It arrives after
    // version A is written, so even in the first round no file may be missing.
    char ready[6] = {};
    ASSERT_EQ(read(out[0], ready, 6), 6) << "the writer did not start";
    close(out[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    // A normal exit, such as the 127 above, would mean that the kill interrupted nothing.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself";
}

TEST(Crash, AKillAtAnyMomentLeavesEveryFileOldOrNewAndWhole) {
    test::TempDir a, b, work;
    ASSERT_EQ(RunWriter({"expect", a.path().string(), "A"}), 0);
    ASSERT_EQ(RunWriter({"expect", b.path().string(), "B"}), 0);
    // The references come from other folders than the one under test, so the comparison holds only
    // while the files' contents do not depend on the folder they are written to.
    const auto versionA = Contents(a.path()), versionB = Contents(b.path());
    for (const auto& name : kFiles) {
        ASSERT_NE(versionA.at(name), "<missing>") << name;
        // If the versions were equal, isA and isB would both be true and the rounds would prove
        // nothing.
        ASSERT_NE(versionA.at(name), versionB.at(name)) << name;
    }

    // The fixed seed repeats the same series of delays, from 0 to 60 ms, in each run.
    std::mt19937 random(20261215);
    std::uniform_int_distribution<int> delay(0, 60'000);
    std::map<std::string, int> seenB;
    for (int round = 0; round < 150; ++round) {
        // The work folder is kept between rounds, so each writer starts on whatever the previous
        // kill left there.
        KillWhileWriting(work.path(), delay(random));
        const auto now = Contents(work.path());
        for (const auto& name : kFiles) {
            const bool isA = now.at(name) == versionA.at(name);
            const bool isB = now.at(name) == versionB.at(name);
            ASSERT_TRUE(isA || isB) << name << " is neither version after round " << round << " ("
                                    << now.at(name).size() << " bytes)";
            seenB[name] += isB;
        }
    }
    // The kills did land in the middle of the work, not always before it.
    for (const auto& name : kFiles)
        EXPECT_GT(seenB[name], 0) << name << " never reached the second version";
}

TEST(Crash, AFullDiskLeavesTheOldFilesWholeAndReportsEachError) {
    test::TempDir work, a;
    ASSERT_EQ(RunWriter({"expect", a.path().string(), "A"}), 0);
    std::string output;
    // In this mode the writer exits with 0 only if all its attempts failed, so 0 here means that
    // each error was raised.
    EXPECT_EQ(RunWriter({"fulldisk", work.path().string()}, &output), 0) << output;
    EXPECT_NE(
        output.find("error: Unable to write to " + (work.path() / kSettingsFileName).string()),
        std::string::npos)
        << output;
    EXPECT_NE(output.find("error: Failed to set data for 'Orvenda'"), std::string::npos) << output;
    std::size_t errors = 0;
    for (auto at = output.find("error: "); at != std::string::npos;
         at = output.find("error: ", at + 1))
        ++errors;
    // One line each for the settings file, the autostart entry and the bitmap.
    EXPECT_EQ(errors, 3u) << "the wallpaper's error too:\n" << output;
    EXPECT_EQ(Contents(work.path()), Contents(a.path()));
}

} // namespace
} // namespace orvenda
