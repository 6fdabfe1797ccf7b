// Which camera a slot's cached picture came from. The cache is per slot, and a slot's camera
// changes (the user's pick, a stand-in): a picture must never show under another camera's
// caption, on the wallpaper or in the preview, nor after a restart.
#pragma once

#include <optional>
#include <string>

namespace orvenda {

// The address the cached picture was downloaded from, as noted beside it; nullopt when nothing
// is noted (a cache from before the note existed) or the picture is missing.
std::optional<std::string> CachedPictureSource(const std::string& picture);

// Notes that picture came from url; writes only when the note says otherwise. A note that
// cannot be written is removed, so that the picture counts as of unknown origin.
void NoteCachedPictureSource(const std::string& picture, const std::string& url);

// Removes the cached picture with its validators and its note: the slot then shows the
// placeholder until its new camera gives a picture.
void DropCachedPicture(const std::string& picture);

} // namespace orvenda
