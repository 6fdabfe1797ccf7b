#pragma once

#include "engine/response_headers.h"

#include <string>
#include <vector>

namespace orvenda {

// What a server said identifies the version of a picture it sent: its entity tag and the time
// it last changed, both exactly as sent. A request that carries them back may be answered
// "304 Not Modified" with no body while the picture stays the same.
struct PictureValidators {
    std::string etag;
    std::string lastModified;

    bool Empty() const { return etag.empty() && lastModified.empty(); }
    bool operator==(const PictureValidators&) const = default;
};

// The validators of an answer. A value that could not be sent back as it is (a control
// character, or longer than any real one) counts as absent.
PictureValidators ValidatorsOf(const ResponseHeaders& headers);

// The request header lines that ask for the picture only if it is no longer the one these
// validators describe: "If-None-Match" and "If-Modified-Since"; none for empty validators.
std::vector<std::string> ConditionalRequestHeaders(const PictureValidators& validators);

// The validators after a "304 Not Modified": those sent, with any the answer renewed.
PictureValidators RenewedBy(const PictureValidators& sent, const PictureValidators& answer);

// Validators are kept beside the cached picture they came with, in a small file of the same
// name ("4/2.jpg" keeps "4/2.validators"), together with the address the picture came from and
// the identity of the picture file (device, inode, size, time of change). Whatever happens
// between replacing a picture and writing its validators, validators are never sent for a
// picture other than the one they came with: a picture that was replaced, removed or changed
// since no longer matches, and is fetched in full.
std::string ValidatorsFileOf(const std::string& picture);

// The validators kept for picture when it came from url and is still the file they were
// written for; empty validators otherwise.
PictureValidators KeptValidators(const std::string& picture, const std::string& url);

// Records that picture, as it is now on disk, came from url with these validators; empty
// validators remove the file. Written in one step (see ReplaceFile), and not at all when the
// file already says the same. False when it could not be written: the file is then removed,
// and the picture will be fetched in full.
bool KeepValidators(const std::string& picture, const std::string& url,
                    const PictureValidators& validators);

// Removes the validators kept for picture, if any.
void ForgetValidators(const std::string& picture);

} // namespace orvenda
