#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace orvenda::test {

// A fresh folder under the system's temporary folder, removed with everything in it when the
// object goes out of scope.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The folder as text, ending in '/'.
    std::string str() const { return path_.string() + "/"; }

private:
    std::filesystem::path path_;
};

std::string ReadFile(const std::filesystem::path& file);
// A row of a webcams.ini that points catalogue row `row` at pictureUrl.
std::string WebcamsIniRow(int row, const std::string& pictureUrl);
// text between single quotes, as gsettings prints a string.
std::string SingleQuoted(const std::string& text);
void WriteFile(const std::filesystem::path& file, const std::string& content);

// Makes a FIFO (named pipe) at path; throws std::runtime_error when it cannot.
void MakeFifo(const std::filesystem::path& path);

// Runs action on a thread of its own and tells whether it ended within ms. When it has not, each
// FIFO of fifos is opened for writing and closed again, which frees a reader blocked on one, so
// that a test of a hang ends with a failure instead of hanging itself.
bool EndsWithin(int ms, const std::function<void()>& action,
                const std::vector<std::filesystem::path>& fifos = {});

// The message of the std::runtime_error that action throws, or "(no error)".
std::string ErrorOf(const std::function<void()>& action);

} // namespace orvenda::test
