#pragma once

#include <filesystem>
#include <functional>
#include <string>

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
void WriteFile(const std::filesystem::path& file, const std::string& content);

// The message of the std::runtime_error that action throws, or "(no error)".
std::string ErrorOf(const std::function<void()>& action);

} // namespace orvenda::test
