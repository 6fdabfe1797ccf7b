/*
 * Turns the process's environ array into a map, and looks names up in it without inserting missing
 * ones.
 */
#include "platform/environment.h"

#include <unistd.h>

namespace orvenda {

Environment CurrentEnvironment() {
    Environment env;
    for (char** entry = environ; entry && *entry; ++entry) {
        std::string item(*entry);
        const auto eq = item.find('=');
        // Splits at the first '='; for a repeated name, emplace keeps the first.
        if (eq != std::string::npos)
            env.emplace(item.substr(0, eq), item.substr(eq + 1));
    }
    return env;
}

std::string Lookup(const Environment& env, const std::string& name) {
    const auto it = env.find(name);
    return it == env.end() ? std::string() : it->second;
}

} // namespace orvenda
