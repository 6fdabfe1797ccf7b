#pragma once

#include "engine/picture_validators.h"

#include <string>

namespace orvenda {

struct WebcamRecord;

// One download as the engine asks for it, carrying everything the transfer and its completion
// need: whose slot it is, the catalogue row's address and how to ask for it, and where it goes.
// Its completion receives it back as it was given. Only a complete download may replace the
// cached picture.
struct DownloadRequest {
    int Layout = 0; // the layout whose cache the picture is for, whatever is shown meanwhile
    int Slot = 0;
    int Webcam = 0; // the catalogue row whose picture is fetched
    std::string Url;
    std::string Referer;       // sent when not empty
    bool BrowserAgent = false; // the operator answers browsers only
    std::string TempFile;      // the body is written here first
    bool SingleSlot = false;   // the user picked this slot's webcam
    // The slot's own camera, tried while a stand-in is on screen: its picture replaces the
    // stand-in's only when it is a bright picture.
    bool Probe = false;
    // The slot's cached picture, which a download equal to it leaves alone (the result is then
    // unchanged and TempFile left empty).
    std::string CachedFile;
    // Those of CachedFile, sent so that an unchanged picture is answered "304 Not Modified";
    // empty for a full download.
    PictureValidators Validators;
};

// A request for row's picture with the row's own way of asking for it; where it goes is left
// to the caller.
DownloadRequest RequestForRow(const WebcamRecord& row);

} // namespace orvenda
