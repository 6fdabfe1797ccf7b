#include "composer/jpeg_decoder.h"

#include "composer/resample.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE
#include <stdexcept>

#include <jerror.h>
#include <jpeglib.h>

namespace orvenda {

namespace {

struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

[[noreturn]] void Fail(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

// libjpeg's own handler prints the message and ends the process.
[[noreturn]] void OnError(j_common_ptr cinfo) {
    Fail(cinfo);
}

// Level -1 is a warning. libjpeg reports damaged data only as warnings and goes on with grey
// rows; a damaged picture must fail instead. Warnings about metadata alone are harmless.
void OnMessage(j_common_ptr cinfo, int level) {
    if (level != -1)
        return;
    switch (cinfo->err->msg_code) {
    case JWRN_ADOBE_XFORM:
    case JWRN_JFIF_MAJOR:
    case JWRN_BOGUS_ICC:
        return;
    default:
        Fail(cinfo);
    }
}

void Silent(j_common_ptr) {}

// A progressive file can hold any number of scans, each costing a pass over the picture.
void OnProgress(j_common_ptr cinfo) {
    if (cinfo->is_decompressor &&
        reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > JpegLimits::kMaxScans)
        Fail(cinfo);
}

unsigned Ink(unsigned cyanOrMagentaOrYellow, unsigned black) {
    return (cyanOrMagentaOrYellow * black + 127) / 255;
}

} // namespace

struct JpegDecoder::Impl final : RowSource {
    jpeg_decompress_struct cinfo{};
    ErrorManager errors{};
    jpeg_progress_mgr progress{};
    int width = 0;
    int height = 0;
    // When set, the picture is decoded reduced by 1/2, 1/4 or 1/8 as long as it stays at least
    // this large (DecodeReduced); 0 for full size.
    int reduceToWidth = 0;
    int reduceToHeight = 0;
    bool tooLarge = false; // the last picture's header claimed more than the limits allow
    int headerWidth = 0;
    int headerHeight = 0;
    bool cmyk = false;
    bool invertedCmyk = false;
    std::vector<Pixel> rows[2];
    int rowIndex[2] = {-1, -1}; // top-down index of the row each buffer holds
    std::vector<JSAMPLE> cmykRow;
    DecodeCounts counts;

    Impl() {
        cinfo.err = jpeg_std_error(&errors.pub);
        errors.pub.error_exit = OnError;
        errors.pub.emit_message = OnMessage;
        errors.pub.output_message = Silent;
        if (setjmp(errors.jump))
            throw std::runtime_error("JPEG decoder cannot be created");
        jpeg_create_decompress(&cinfo);
        cinfo.mem->max_memory_to_use = JpegLimits::kMaxDecoderMemory;
        progress.progress_monitor = OnProgress;
        cinfo.progress = &progress;
    }
    ~Impl() override { jpeg_destroy_decompress(&cinfo); }

    int Width() const override { return width; }
    int Height() const override { return height; }

    // Reads the header, refuses what we do not take, and starts decoding. Runs under Guarded.
    bool Start(const std::uint8_t* data, std::size_t size) {
        tooLarge = false;
        headerWidth = headerHeight = 0;
        if (size == 0 || size > static_cast<std::size_t>(~0UL))
            return false;
        jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
        if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK)
            return false;
        const std::int64_t w = cinfo.image_width, h = cinfo.image_height;
        headerWidth = static_cast<int>(w);
        headerHeight = static_cast<int>(h);
        tooLarge = JpegLimits::TooLarge(w, h);
        if (w < 1 || h < 1 || tooLarge)
            return false;
        switch (cinfo.jpeg_color_space) {
        case JCS_GRAYSCALE:
        case JCS_YCbCr:
        case JCS_RGB:
            cmyk = false;
            cinfo.out_color_space = JCS_EXT_BGRX;
            break;
        case JCS_CMYK:
        case JCS_YCCK:
            cmyk = true;
            // Adobe's writers, and nearly every CMYK JPEG comes from one, store inverted ink.
            invertedCmyk = cinfo.saw_Adobe_marker;
            cinfo.out_color_space = JCS_CMYK;
            break;
        default:
            return false;
        }
        cinfo.scale_num = 1;
        cinfo.scale_denom = 1;
        if (reduceToWidth > 0 && reduceToHeight > 0) {
            for (const unsigned denom : {8u, 4u, 2u}) {
                if (w >= reduceToWidth * std::int64_t(denom) &&
                    h >= reduceToHeight * std::int64_t(denom)) {
                    cinfo.scale_denom = denom;
                    break;
                }
            }
        }
        jpeg_calc_output_dimensions(&cinfo);
        width = static_cast<int>(cinfo.output_width);
        height = static_cast<int>(cinfo.output_height);
        for (auto& row : rows)
            row.resize(static_cast<std::size_t>(width));
        rowIndex[0] = rowIndex[1] = -1;
        if (cmyk)
            cmykRow.resize(static_cast<std::size_t>(width) * 4);
        jpeg_start_decompress(&cinfo);
        ++counts.pictures;
        return static_cast<int>(cinfo.output_width) == width &&
               static_cast<int>(cinfo.output_height) == height;
    }

    const Pixel* Row(int r) override {
        const int t = height - 1 - r;
        if (t == rowIndex[0])
            return rows[0].data();
        if (t == rowIndex[1])
            return rows[1].data();
        SkipTo(t);
        const int slot = rowIndex[0] <= rowIndex[1] ? 0 : 1;
        ReadInto(rows[slot].data());
        rowIndex[slot] = t;
        return rows[slot].data();
    }

    void SkipTo(int t) {
        const int next = static_cast<int>(cinfo.output_scanline);
        if (t < next || t >= height)
            throw std::logic_error("JPEG rows asked for out of order");
        if (t > next) {
            const JDIMENSION want = static_cast<JDIMENSION>(t - next);
            if (jpeg_skip_scanlines(&cinfo, want) != want)
                Fail(reinterpret_cast<j_common_ptr>(&cinfo));
            counts.rowsSkipped += want;
        }
    }

    void ReadInto(Pixel* out) {
        JSAMPROW target = cmyk ? cmykRow.data() : reinterpret_cast<JSAMPROW>(out);
        if (jpeg_read_scanlines(&cinfo, &target, 1) != 1)
            Fail(reinterpret_cast<j_common_ptr>(&cinfo));
        ++counts.rowsRead;
        if (!cmyk)
            return;
        const JSAMPLE* in = cmykRow.data();
        for (int x = 0; x < width; ++x, in += 4) {
            unsigned c = in[0], m = in[1], y = in[2], k = in[3];
            if (!invertedCmyk) {
                c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
            }
            out[x] = MakePixel(Ink(c, k), Ink(m, k), Ink(y, k));
        }
    }

    // Starts a picture and runs decode on it under the error handler: damaged data comes back
    // here by longjmp and gives false, as does a refused header. decode must keep no objects
    // with destructors on the stack across its libjpeg calls. Other exceptions pass on; the
    // decompressor is reset in every case, ready for the next picture.
    template <typename Decode>
    bool Guarded(const std::uint8_t* data, std::size_t size, Decode&& decode) {
        if (setjmp(errors.jump)) {
            jpeg_abort_decompress(&cinfo);
            return false;
        }
        try {
            const bool ok = Start(data, size);
            if (ok)
                decode();
            jpeg_abort_decompress(&cinfo);
            return ok;
        } catch (...) {
            jpeg_abort_decompress(&cinfo);
            throw;
        }
    }

    // Runs step on the open picture under the error handler, as Guarded does; the picture is
    // closed when it fails or throws, and also when it succeeds if close is set.
    template <typename Step> bool Stepped(bool close, Step&& step) {
        if (setjmp(errors.jump)) {
            jpeg_abort_decompress(&cinfo);
            return false;
        }
        try {
            const bool ok = step();
            if (!ok || close)
                jpeg_abort_decompress(&cinfo);
            return ok;
        } catch (...) {
            jpeg_abort_decompress(&cinfo);
            throw;
        }
    }

    // Decodes the last row too, so that damage below the last sampled row still counts.
    void DecodeToEnd() {
        if (static_cast<int>(cinfo.output_scanline) >= height)
            return;
        Row(0);
    }
};

JpegDecoder::JpegDecoder() : impl_(std::make_unique<Impl>()) {}
JpegDecoder::~JpegDecoder() = default;

bool JpegDecoder::DecodeScaled(const std::uint8_t* data, std::size_t size, ScaleKernel kernel,
                               Resampler& resampler, const ImageView& destination) {
    Impl& d = *impl_;
    return d.Guarded(data, size, [&] {
        if (kernel == ScaleKernel::Nearest)
            resampler.Nearest(d, destination);
        else
            resampler.Bilinear(d, destination);
        d.DecodeToEnd();
    });
}

bool JpegDecoder::DecodeReduced(const std::uint8_t* data, std::size_t size, ScaleKernel kernel,
                                Resampler& resampler, const ImageView& destination) {
    Impl& d = *impl_;
    d.reduceToWidth = destination.width;
    d.reduceToHeight = destination.height;
    bool ok = false;
    try {
        ok = DecodeScaled(data, size, kernel, resampler, destination);
    } catch (...) {
        d.reduceToWidth = d.reduceToHeight = 0;
        throw;
    }
    d.reduceToWidth = d.reduceToHeight = 0;
    return ok;
}

bool JpegDecoder::Begin(const std::uint8_t* data, std::size_t size, ScaleKernel kernel,
                        Resampler& resampler, int width, int height) {
    Impl& d = *impl_;
    return d.Stepped(false, [&] {
        if (!d.Start(data, size))
            return false;
        resampler.Begin(kernel, d.width, d.height, width, height);
        return true;
    });
}

bool JpegDecoder::Continue(Resampler& resampler, const ImageView& rows) {
    Impl& d = *impl_;
    return d.Stepped(false, [&] {
        resampler.Next(d, rows);
        return true;
    });
}

bool JpegDecoder::End() {
    Impl& d = *impl_;
    return d.Stepped(true, [&] {
        d.DecodeToEnd();
        return true;
    });
}

void JpegDecoder::Close() {
    jpeg_abort_decompress(&impl_->cinfo);
}

bool JpegDecoder::ReadsHeader(const std::uint8_t* data, std::size_t size) {
    // The start-of-image marker and the first marker after it, before libjpeg sees anything.
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8 || data[2] != 0xFF)
        return false;
    return impl_->Guarded(data, size, [] {});
}

bool JpegDecoder::DecodeWhole(const std::uint8_t* data, std::size_t size,
                              std::vector<Pixel>& pixels, int& width, int& height) {
    Impl& d = *impl_;
    width = height = 0;
    const bool ok = d.Guarded(data, size, [&] {
        pixels.resize(static_cast<std::size_t>(d.width) * d.height);
        for (int r = d.height - 1; r >= 0; --r) {
            const Pixel* row = d.Row(r);
            std::copy(row, row + d.width, pixels.begin() + std::ptrdiff_t(r) * d.width);
        }
    });
    if (ok) {
        width = d.width;
        height = d.height;
    }
    return ok;
}

bool JpegDecoder::RefusedAsTooLarge() const {
    return impl_->tooLarge;
}

int JpegDecoder::HeaderWidth() const {
    return impl_->headerWidth;
}

int JpegDecoder::HeaderHeight() const {
    return impl_->headerHeight;
}

std::string RefusalText(const JpegDecoder& decoder) {
    if (!decoder.RefusedAsTooLarge())
        return "not a picture";
    return "too large: a picture of " + std::to_string(decoder.HeaderWidth()) + "x" +
           std::to_string(decoder.HeaderHeight()) + " is more than " +
           std::to_string(JpegLimits::kMaxPixels / 1'000'000) + " megapixels and is not decoded";
}

const DecodeCounts& JpegDecoder::Counts() const {
    return impl_->counts;
}

} // namespace orvenda
