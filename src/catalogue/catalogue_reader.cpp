/*
 * Turns catalogue text into checked rows and throws, with a line number, at the first fault it
 * meets. A section head opens a row collector, the entries below it are handed to that collector,
 * and the next head or the end of the text closes it. Closing looks for missing keys, then
 * compares the row's picture address and source position with those of earlier rows before the row
 * is stored. Degrees and category lists are parsed by functions that return nullopt, which the
 * collector turns into an error at the entry's line.
 */
#include "catalogue/catalogue_reader.h"

#include "catalogue/ini_lines.h"
#include "catalogue/web_address.h"
#include "platform/ascii_text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <iterator>
#include <map>
#include <sstream>

namespace orvenda {

namespace {

constexpr std::size_t kKeyCount = kWebcamKeyCount;

// The position in kWebcamKeys also indexes seen_ and keyLine_. The match is exact, case included,
// and kKeyCount means the key is unknown, so it must be tested before it is used as an index.
std::size_t KeyIndex(const std::string& key) {
    for (std::size_t k = 0; k < kKeyCount; ++k)
        if (key == kWebcamKeys[k].name)
            return k;
    return kKeyCount;
}

// A whole decimal number of at most four digits, or -1.
int SmallNumber(const std::string& text) {
    // The length limit keeps std::stoi within int, and the digit test refuses signs and spaces
    // that stoi would accept: "0042" gives 42, "+5" gives -1. The unsigned char matters because
    // isdigit is undefined for negative values.
    if (text.empty() || text.size() > 4 ||
        !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }))
        return -1;
    return std::stoi(text);
}

// Collects the values of one section and turns them into a row.
class RowBuilder {
public:
    RowBuilder(int row, int line) : line_(line) { record_.Index = row; }

    void Take(const IniLine& line) {
        const std::size_t key = KeyIndex(line.Key);
        if (key == kKeyCount)
            throw CatalogueError(line.Number, "unknown key \"" + line.Key + "\"");
        // Tested before the value is stored, so a repeated key stops the reading instead of
        // silently replacing the first value.
        if (seen_[key])
            throw CatalogueError(line.Number, "\"" + line.Key + "\" given twice in row " +
                                                  std::to_string(record_.Index));
        seen_[key] = true;
        keyLine_[key] = line.Number;
        if (HasControlByte(line.Value))
            throw CatalogueError(line.Number, "a control character in \"" + line.Key + "\"");
        Set(key, line);
    }

    // Throws at the row's head when a key is missing.
    const WebcamRecord& Finish() const {
        // Only the key's presence counts here. A key given with an empty value is seen; whether it
        // may be empty was decided in Set.
        for (std::size_t k = 0; k < kKeyCount; ++k)
            if (!seen_[k] && kWebcamKeys[k].required)
                throw CatalogueError(line_, "row " + std::to_string(record_.Index) + " has no \"" +
                                                kWebcamKeys[k].name + "\"");
        return record_;
    }
    int KeyLine(std::size_t key) const { return keyLine_[key]; }

private:
    void Set(std::size_t key, const IniLine& line) {
        const std::string& v = line.Value;
        // Throws whenever it is called, so the code after a failed check is never reached and the
        // optionals below can be dereferenced without another test.
        auto fail = [&](const std::string& why) { throw CatalogueError(line.Number, why); };
        auto address = [&](std::string& field, bool mayBeEmpty) {
            // An empty value is judged by mayBeEmpty alone and any other by IsWebAddress, so an
            // optional address may be blank but not malformed.
            if (v.empty() ? !mayBeEmpty : !IsWebAddress(v))
                fail("\"" + line.Key + "\" is not an http or https address: \"" + v + "\"");
            field = v;
        };
        switch (kWebcamKeys[key].key) {
        case WebcamKey::Source:
            record_.Source = SmallNumber(v);
            if (record_.Source < 0)
                fail("\"Source\" is not a number: \"" + v + "\"");
            break;
        case WebcamKey::Place:
        case WebcamKey::Country:
            if (v.empty())
                fail("\"" + line.Key + "\" is empty");
            (kWebcamKeys[key].key == WebcamKey::Place ? record_.Name : record_.Country) = v;
            break;
        case WebcamKey::Categories: {
            std::string unknown;
            const auto set = ParseCategoryList(v, unknown);
            if (!set)
                fail("unknown category \"" + unknown + "\"");
            record_.Categories = *set;
            break;
        }
        case WebcamKey::PictureUrl:
            address(record_.PictureUrl, false);
            break;
        case WebcamKey::Referer:
            address(record_.RefererUrl, true);
            break;
        case WebcamKey::Agent:
            if (!v.empty() && v != "browser")
                fail("\"Agent\" is empty or \"browser\", not \"" + v + "\"");
            // Past the check above, a value that is not empty can only be "browser".
            record_.BrowserAgent = !v.empty();
            break;
        case WebcamKey::Operator:
            record_.Operator = v;
            break;
        case WebcamKey::Page:
            address(record_.PageUrl, true);
            break;
        case WebcamKey::Evidence:
            if (v == "unsure") {
                record_.Sureness = Evidence::Unsure;
            } else if (v == "scheme") {
                // This and the branch above leave SeenIn at its default, as only "seen N" carries
                // a number.
                record_.Sureness = Evidence::Scheme;
            } else if (v.rfind("seen ", 0) == 0 && SmallNumber(v.substr(5)) > 0) {
                // "seen " is five characters long, so for "seen 12" the number is read from "12".
                // "seen 0" and "seen 12345" fall through to the error.
                record_.Sureness = Evidence::Seen;
                record_.SeenIn = SmallNumber(v.substr(5));
            } else {
                fail("\"Evidence\" is \"seen N\", \"scheme\" or \"unsure\", not \"" + v + "\"");
            }
            break;
        case WebcamKey::Latitude:
        case WebcamKey::Longitude: {
            const bool north = kWebcamKeys[key].key == WebcamKey::Latitude;
            // The two keys differ only in limit and target field: 120.5 is refused as a latitude
            // but accepted as a longitude.
            const double limit = north ? kMaxLatitude : kMaxLongitude;
            const auto degrees = ParseDegrees(v, limit);
            if (!degrees)
                fail("\"" + line.Key + "\" is not decimal degrees from -" +
                     std::to_string(int(limit)) + " to " + std::to_string(int(limit)) + ": \"" + v +
                     "\"");
            (north ? record_.Latitude : record_.Longitude) = degrees;
            break;
        }
        case WebcamKey::Sources:
            record_.Sources = v;
            break;
        case WebcamKey::Note:
            record_.Note = v;
            break;
        }
    }

    int line_;
    WebcamRecord record_;
    std::array<bool, kKeyCount> seen_{};
    std::array<int, kKeyCount> keyLine_{};
};

// With these positions a duplicate is reported at the line of the offending key, not at the row's
// head.
constexpr std::size_t kSourceKey = IndexOf(WebcamKey::Source);
constexpr std::size_t kPictureKey = IndexOf(WebcamKey::PictureUrl);

} // namespace

CatalogueError::CatalogueError(int line, const std::string& why)
    : std::runtime_error("line " + std::to_string(line) + ": " + why), line_(line) {}

std::optional<double> ParseDegrees(const std::string& text, double limit) {
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // Skips one leading minus; whole then marks where digits must begin, so "-" and ".5" are
    // refused.
    std::size_t at = text.empty() || text[0] != '-' ? 0 : 1;
    const std::size_t whole = at;
    while (at < text.size() && digit(text[at]))
        ++at;
    if (at == whole)
        return std::nullopt;
    if (at < text.size() && text[at] == '.') {
        // Points just past the point, so "5." is refused for having no fraction digits.
        const std::size_t fraction = ++at;
        while (at < text.size() && digit(text[at]))
            ++at;
        if (at == fraction)
            return std::nullopt;
    }
    if (at != text.size())
        return std::nullopt;
    double value = 0;
    // from_chars ignores the locale, so the point is the decimal sign everywhere. It would also
    // take "1e2" or "nan", which is why the scan above comes first. Both limits themselves are
    // allowed.
    const auto read = std::from_chars(text.data(), text.data() + text.size(), value);
    if (read.ec != std::errc() || read.ptr != text.data() + text.size() || value < -limit ||
        value > limit)
        return std::nullopt;
    return value;
}

std::optional<CategorySet> ParseCategoryList(const std::string& text, std::string& unknown) {
    CategorySet set = 0;
    // Blank text means no categories. Without this test a lone space would be looked up as a
    // category with an empty name.
    if (AsciiTrimmed(text, " \t\r").empty())
        return set;
    std::stringstream items(text);
    for (std::string item; std::getline(items, item, ',');) {
        item = std::string(AsciiTrimmed(item, " \t\r"));
        const auto category = CategoryNamed(item);
        if (!category) {
            unknown = item;
            return std::nullopt;
        }
        // Each category is one bit, so the order of the list does not matter and a repeated name
        // changes nothing.
        set = static_cast<CategorySet>(set | (1u << static_cast<unsigned>(*category)));
    }
    // getline yields no empty item after a final comma, so "Lake," would otherwise pass as "Lake".
    if (text.back() == ',') {
        unknown = "";
        return std::nullopt;
    }
    return set;
}

std::vector<WebcamRecord> ReadCatalogueRows(std::string_view text) {
    std::vector<WebcamRecord> rows;
    std::optional<RowBuilder> row;
    std::map<std::string, int> pictures; // address -> row
    std::map<int, int> sources;          // source position -> row
    // Closes the open row, if there is one, so it can be called before the first head as well as
    // after the last entry.
    auto finish = [&] {
        if (!row)
            return;
        WebcamRecord record = row->Finish();
        // emplace leaves an existing entry alone, so on a clash picture.first still names the
        // earlier row for the message.
        const auto picture = pictures.emplace(record.PictureUrl, record.Index);
        if (!picture.second)
            throw CatalogueError(row->KeyLine(kPictureKey),
                                 "row " + std::to_string(record.Index) +
                                     " has the picture address of row " +
                                     std::to_string(picture.first->second));
        const auto source = sources.emplace(record.Source, record.Index);
        if (!source.second)
            throw CatalogueError(row->KeyLine(kSourceKey),
                                 "row " + std::to_string(record.Index) +
                                     " has the source position of row " +
                                     std::to_string(source.first->second));
        rows.push_back(std::move(record));
        row.reset();
    };
    int lastLine = 0;
    for (const IniLine& line : SplitIniLines(text)) {
        lastLine = line.Number;
        switch (line.Type) {
        case IniLine::Kind::Section: {
            // Must come before rows.size() is read, so that the row just closed is counted. With
            // rows 0 and 1 stored, expected is 2: "[2]" opens a row, "[1]" is out of order and
            // "[4]" reports row 2 as missing.
            finish();
            const int number = RowNumberOf(line.Name);
            const int expected = int(rows.size());
            if (number < 0)
                throw CatalogueError(line.Number, "\"" + line.Text + "\" is not a row number");
            if (number < expected)
                throw CatalogueError(line.Number, "row " + std::to_string(number) +
                                                      " is given twice or out of order");
            if (number > expected)
                throw CatalogueError(line.Number, "row " + std::to_string(number) +
                                                      " follows row " +
                                                      std::to_string(expected - 1) + ": row " +
                                                      std::to_string(expected) + " is missing");
            row.emplace(number, line.Number);
            break;
        }
        case IniLine::Kind::Entry:
            if (!row)
                throw CatalogueError(line.Number, "\"" + line.Text + "\" stands before any row");
            row->Take(line);
            break;
        case IniLine::Kind::Other:
            throw CatalogueError(line.Number,
                                 "\"" + line.Text + "\" is neither \"[row]\" nor \"key=value\"");
        }
    }
    // No head follows the last row, so it is checked and stored here.
    finish();
    if (rows.empty())
        throw CatalogueError(lastLine + 1, "no rows");
    return rows;
}

} // namespace orvenda
