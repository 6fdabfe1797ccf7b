/*
 * Copies a catalogue row's address and request style into a fresh request; slot, layout, files and
 * validators keep their defaults.
 */
#include "engine/download_request.h"

#include "catalogue/webcam_table.h"

namespace orvenda {

DownloadRequest RequestForRow(const WebcamRecord& row) {
    DownloadRequest request;
    request.Webcam = row.Index;
    request.Url = row.PictureUrl;
    request.Referer = row.RefererUrl;
    request.BrowserAgent = row.BrowserAgent;
    return request;
}

} // namespace orvenda
