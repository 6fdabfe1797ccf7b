// The webcams the program offers: the rows of the catalogue built into the program, as the
// user's "webcams.ini" mended them or added to them. The application owns one and hands it by
// reference to whatever needs it.
#pragma once

#include "catalogue/webcam_table.h"

#include <string>
#include <string_view>
#include <vector>

namespace orvenda {

// The highest row number a settings file or the user's webcams.ini may name.
inline constexpr int kMaxWebcamRow = 999;

class WebcamCatalogue {
public:
    // The catalogue built into the program. Throws CatalogueError when it does not read, which
    // the tests make sure it does.
    static WebcamCatalogue Shipped();

    // Rows of a catalogue text, read strictly (ReadCatalogueRows).
    static WebcamCatalogue FromText(std::string_view text);

    // Rows in row order; the numbers may have gaps where a user added rows.
    const std::vector<WebcamRecord>& Rows() const { return rows_; }
    int Count() const { return int(rows_.size()); }
    bool Has(int index) const;

    // The row numbered index; any other index gives the first row (row 0), the row a slot
    // with an unknown number fetches.
    const WebcamRecord& Row(int index) const;

    // "Country, Name"; an index that is no row gives an empty text.
    std::string Caption(int index) const;
    // RowInCategory for a row; false for an index that is no row.
    bool InCategory(int index, int category) const;

    // Mending: the row numbered index, or null.
    WebcamRecord* Find(int index);
    // Adds a row whose number is not taken (0..kMaxWebcamRow); false otherwise.
    bool Add(WebcamRecord row);

private:
    explicit WebcamCatalogue(std::vector<WebcamRecord> rows);
    void Reindex();

    std::vector<WebcamRecord> rows_;
    std::vector<int> position_; // row number -> position in rows_, or -1
};

// The catalogue's text as built into the program.
std::string_view ShippedCatalogueText();

} // namespace orvenda
