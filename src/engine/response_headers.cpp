/*
 * Keeps the header fields of one answer in arrival order in fields_: AddLine fills it and Value
 * searches it.
 */
#include "engine/response_headers.h"

#include "platform/ascii_text.h"

#include <algorithm>
#include <cctype>

namespace orvenda {

namespace {} // namespace

void ResponseHeaders::AddLine(std::string_view line) {
    if (line.substr(0, 5) == "HTTP/") {
        fields_.clear();
        return;
    }
    // Only the first colon splits the line, so a value such as "a:b" keeps its own.
    const auto colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0)
        return; // the blank line that ends the head, or no field at all
    fields_.emplace_back(std::string(AsciiTrimmed(line.substr(0, colon))),
                         std::string(AsciiTrimmed(line.substr(colon + 1))));
}

std::optional<std::string> ResponseHeaders::Value(std::string_view name) const {
    std::optional<std::string> value;
    for (const auto& [fieldName, fieldValue] : fields_) {
        if (!AsciiSameIgnoringCase(fieldName, name))
            continue;
        // Fields join in arrival order: "a" and then "b" give "a, b".
        if (value)
            *value += ", " + fieldValue;
        else
            value = fieldValue;
    }
    return value;
}

} // namespace orvenda
