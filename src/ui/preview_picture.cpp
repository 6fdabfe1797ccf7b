#include "ui/preview_picture.h"

#include "composer/jpeg_decoder.h"
#include "composer/resample.h"
#include "platform/file_io.h"

#include <vector>

namespace orvenda {

PreviewPictureDecoder::PreviewPictureDecoder()
    : decoder_(std::make_unique<JpegDecoder>()), resampler_(std::make_unique<Resampler>()) {}

PreviewPictureDecoder::~PreviewPictureDecoder() = default;

QImage PreviewPictureDecoder::Decode(const std::string& file, QSize size) {
    if (size.isEmpty())
        return {};
    // Only a regular file is opened: a FIFO would hang the window.
    const RegularFile cached = OpenRegularFile(file, JpegLimits::kMaxFileSize);
    if (!cached.fd || cached.size <= 0)
        return {};
    // The file is read whole and let go at once; the window keeps only the small picture.
    std::vector<std::uint8_t> data(static_cast<std::size_t>(cached.size));
    const std::int64_t got = ReadAll(cached.fd.Get(), data.data(), data.size());
    if (got <= 0)
        return {};
    // Format_RGB32 is the composer's pixel (0xFFRRGGBB); its rows run top down, the composer's
    // bottom up, so the view starts at the last row and steps back.
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    const ImageView view{reinterpret_cast<Pixel*>(image.scanLine(image.height() - 1)),
                         image.width(), image.height(),
                         -static_cast<std::ptrdiff_t>(image.bytesPerLine() / sizeof(Pixel))};
    if (!decoder_->DecodeReduced(data.data(), static_cast<std::size_t>(got), ScaleKernel::Bilinear,
                                 *resampler_, view))
        return {};
    return image;
}

} // namespace orvenda
