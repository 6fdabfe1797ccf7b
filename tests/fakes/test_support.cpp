/*
 * Small helpers for tests that work with files, pipes and calls that may hang or throw. Failures
 * to create a folder, file or pipe are thrown as std::runtime_error, the type whose message
 * ErrorOf returns.
 */
#include "fakes/test_support.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <future>
#include <sstream>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvenda::test {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orvenda-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real folder name afterwards.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // A test may have taken rights away from the folder, and its entries cannot be removed without
    // them. Errors go to ec, since a destructor must not throw.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

// A file that cannot be opened reads as empty text, the same as an empty file.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Both are put together piece by piece: GCC 12 warns (-Wrestrict) about "text" + std::string&&
// in optimised builds.
std::string WebcamsIniRow(int row, const std::string& pictureUrl) {
    // Row 3 gives a "[3]" line followed by its "PictureUrl=" line.
    std::string text = "[";
    text += std::to_string(row);
    text += "]\nPictureUrl=";
    text += pictureUrl;
    text += '\n';
    return text;
}

std::string SingleQuoted(const std::string& text) {
    std::string quoted = "'";
    quoted += text;
    quoted += '\'';
    return quoted;
}

// Replaces what the file held. The parent folder must exist, or this throws.
void WriteFile(const std::filesystem::path& file, const std::string& content) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << content;
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

void MakeFifo(const std::filesystem::path& path) {
    if (::mkfifo(path.c_str(), 0600) != 0)
        throw std::runtime_error("mkfifo " + path.string() + " failed");
}

bool EndsWithin(int ms, const std::function<void()>& action,
                const std::vector<std::filesystem::path>& fifos) {
    auto ended = std::async(std::launch::async, action);
    if (ended.wait_for(std::chrono::milliseconds(ms)) == std::future_status::ready) {
        // Rethrows here whatever action threw.
        ended.get();
        return true;
    }
    // Each reader blocked in open(2) goes on once a writer comes and sees the end at once.
    for (int round = 0;
         round < 50 && ended.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready;
         ++round)
        for (const auto& fifo : fifos) {
            // With O_NONBLOCK, opening a pipe that has no reader fails at once instead of blocking
            // this thread too.
            const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0)
                ::close(fd);
        }
    // Ending late still counts as not ending within ms.
    return false;
}

// Exceptions of other types pass through to the caller.
std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "(no error)";
}

} // namespace orvenda::test
