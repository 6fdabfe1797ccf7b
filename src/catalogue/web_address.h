#pragma once

#include <string>

namespace orvenda {

// "http://" or "https://" (any letter case) followed by a host, with no blank or control
// character anywhere: those have no place in an address and would reach the request line.
bool IsWebAddress(const std::string& url);

} // namespace orvenda
