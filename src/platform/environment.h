#pragma once

#include <map>
#include <string>

namespace orvenda {

// A snapshot of environment variables. Code that depends on the environment takes one of
// these instead of calling getenv, so tests can pass any environment they like.
using Environment = std::map<std::string, std::string>;

Environment CurrentEnvironment();

// The value of name, or an empty string when it is unset.
std::string Lookup(const Environment& env, const std::string& name);

} // namespace orvenda
