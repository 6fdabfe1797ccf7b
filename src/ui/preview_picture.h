#pragma once

#include <QImage>
#include <QSize>

#include <memory>
#include <string>

namespace orvenda {

class JpegDecoder;
class Resampler;

// Decodes cached slot pictures for the preview with the composer's decoder and limits, so a
// file the composer refuses is refused here too.
class PreviewPictureDecoder {
public:
    PreviewPictureDecoder();
    ~PreviewPictureDecoder();
    PreviewPictureDecoder(const PreviewPictureDecoder&) = delete;
    PreviewPictureDecoder& operator=(const PreviewPictureDecoder&) = delete;

    // The JPEG picture in file, stretched to size (device pixels); a null image when the file
    // is missing, not a regular file, too large, or not a whole picture.
    QImage Decode(const std::string& file, QSize size);

private:
    std::unique_ptr<JpegDecoder> decoder_;
    std::unique_ptr<Resampler> resampler_;
};

} // namespace orvenda
