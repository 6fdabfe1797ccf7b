/*
 * Keeps the rows sorted by number beside a table from number to position, so a lookup needs no
 * search. The constructor and Add both rebuild that table through Reindex, and lookups check Has
 * first. A pointer from Find holds only until the next Add.
 */
#include "catalogue/webcam_catalogue.h"

#include "catalogue/catalogue_reader.h"

#include <algorithm>

namespace orvenda {

WebcamCatalogue::WebcamCatalogue(std::vector<WebcamRecord> rows) : rows_(std::move(rows)) {
    Reindex();
}

WebcamCatalogue WebcamCatalogue::Shipped() {
    return FromText(ShippedCatalogueText());
}

WebcamCatalogue WebcamCatalogue::FromText(std::string_view text) {
    return WebcamCatalogue(ReadCatalogueRows(text));
}

void WebcamCatalogue::Reindex() {
    std::sort(rows_.begin(), rows_.end(),
              [](const WebcamRecord& a, const WebcamRecord& b) { return a.Index < b.Index; });
    // Rows 0, 1 and 5 give six entries: 0, 1, -1, -1, -1, 2.
    position_.assign(rows_.empty() ? 0 : std::size_t(rows_.back().Index) + 1, -1);
    for (std::size_t i = 0; i < rows_.size(); ++i)
        position_[std::size_t(rows_[i].Index)] = int(i);
}

bool WebcamCatalogue::Has(int index) const {
    return index >= 0 && std::size_t(index) < position_.size() && position_[index] >= 0;
}

const WebcamRecord& WebcamCatalogue::Row(int index) const {
    // The fallback is position 0, so the catalogue must hold at least one row.
    return rows_[Has(index) ? std::size_t(position_[index]) : 0];
}

std::string WebcamCatalogue::Caption(int index) const {
    return Has(index) ? CaptionOf(Row(index)) : std::string();
}

bool WebcamCatalogue::InCategory(int index, int category) const {
    return Has(index) && RowInCategory(Row(index), category);
}

WebcamRecord* WebcamCatalogue::Find(int index) {
    return Has(index) ? &rows_[std::size_t(position_[index])] : nullptr;
}

bool WebcamCatalogue::Add(WebcamRecord row) {
    if (row.Index < 0 || row.Index > kMaxWebcamRow || Has(row.Index))
        return false;
    rows_.push_back(std::move(row));
    Reindex();
    return true;
}

} // namespace orvenda
