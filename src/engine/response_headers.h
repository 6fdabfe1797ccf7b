#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvenda {

// The header fields of an HTTP answer, gathered line by line as they arrive. A status line
// starts afresh, so that only the final answer's fields are kept (an interim "100 Continue"
// leaves nothing behind).
class ResponseHeaders {
public:
    // One line as the client hands it over, its line end included or not.
    void AddLine(std::string_view line);

    // The value of the named field (the name compared without regard to case), with the
    // blanks around it removed; several fields of the name are joined with ", ". None when the
    // answer has no such field.
    std::optional<std::string> Value(std::string_view name) const;

private:
    std::vector<std::pair<std::string, std::string>> fields_;
};

} // namespace orvenda
