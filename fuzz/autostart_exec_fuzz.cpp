// Quoting any program path into the autostart entry's Exec value and parsing it back as a
// launcher would: the path must come back exactly, followed by "/hide".
#include "settings/autostart_entry.h"
#include "settings/desktop_exec_parser.h" // from tests/

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = "/" + std::string(reinterpret_cast<const char*>(data), size);
    std::string exec;
    try {
        exec = orvenda::AutostartExecValue(path);
    } catch (const std::runtime_error&) {
        return 0; // a path an entry cannot carry is refused, which is fine
    }
    const auto argv = orvenda::test::ParseDesktopExec(exec);
    if (!argv)
        std::abort();
    const std::vector<std::string> direct{path, "/hide"};
    const std::vector<std::string> viaEnv{"/usr/bin/env", path, "/hide"};
    if (*argv != direct && *argv != viaEnv)
        std::abort();
    // The whole entry carries the same value.
    const auto value = orvenda::test::DesktopEntryValue(orvenda::AutostartEntryText(path), "Exec");
    if (!value || *value != exec)
        std::abort();
    return 0;
}
