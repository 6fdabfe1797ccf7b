#include "engine/response_headers.h"

#include <algorithm>
#include <cctype>

namespace orvenda {

namespace {

std::string_view Trimmed(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

void ResponseHeaders::AddLine(std::string_view line) {
    if (line.substr(0, 5) == "HTTP/") {
        fields_.clear();
        return;
    }
    const auto colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0)
        return; // the blank line that ends the head, or no field at all
    fields_.emplace_back(std::string(Trimmed(line.substr(0, colon))),
                         std::string(Trimmed(line.substr(colon + 1))));
}

std::optional<std::string> ResponseHeaders::Value(std::string_view name) const {
    std::optional<std::string> value;
    for (const auto& [fieldName, fieldValue] : fields_) {
        if (!SameName(fieldName, name))
            continue;
        if (value)
            *value += ", " + fieldValue;
        else
            value = fieldValue;
    }
    return value;
}

} // namespace orvenda
