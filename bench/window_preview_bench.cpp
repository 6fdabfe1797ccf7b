// Shows the options window in layout 9 with nine cached 4K pictures and measures:
//  - the time of LoadPreviewPictures against decoding the same nine files at full size, run in
//    turn in this process; the ratio of the fastest runs (below 1: the preview is cheaper);
//  - the process's peak resident memory while the window is shown, and its resident memory
//    after the window is hidden again, against before it was shown.
// Usage: orvenda_window_preview_bench [PHOTO.jpg]   (without a photo, 4K pictures are drawn)
#include "catalogue/webcam_health.h"
#include "controls/orvenda_resources.h"
#include "platform/data_files.h"
#include "settings/settings.h"
#include "ui/options_window.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <jpeglib.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <malloc.h>
#include <string>
#include <vector>

namespace {

constexpr int kRuns = 15;

// A field of /proc/self/status in kB ("VmRSS", "VmHWM").
long StatusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::stol(line.substr(key.size()));
    return -1;
}

// Starts a new peak: the kernel sets VmHWM back to the current resident size.
void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// A 4K still with the detail of a photo (gradients, shapes, grain), so the JPEG costs what a
// real one costs to decode.
QImage Draw4K(quint32 seed) {
    QImage image(3840, 2160, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 0, 2160);
    sky.setColorAt(0, QColor::fromHsv(random.bounded(360), 120, 230));
    sky.setColorAt(1, QColor::fromHsv(random.bounded(360), 160, 90));
    p.fillRect(image.rect(), sky);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 400; ++i) {
        p.setBrush(QColor::fromHsv(random.bounded(360), random.bounded(256), random.bounded(256),
                                   random.bounded(60, 200)));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(random.bounded(3840), random.bounded(2160)), random.bounded(10, 300),
                      random.bounded(10, 200));
    }
    p.end();
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int grain = static_cast<int>(random.bounded(7)) - 3; // sensor noise
            const QRgb c = row[x];
            row[x] =
                qRgb(std::clamp(qRed(c) + grain, 0, 255), std::clamp(qGreen(c) + grain, 0, 255),
                     std::clamp(qBlue(c) + grain, 0, 255));
        }
    }
    return image;
}

double Ms(const QElapsedTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

struct Times {
    std::vector<double> ms;
    double Min() const { return *std::min_element(ms.begin(), ms.end()); }
    double Median() const {
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    }
};

// The least any decoder built on libjpeg can do for a preview: the smallest scale (1/8), the
// fast transform and no fancy upsampling. Every coefficient of the file is still entropy
// decoded, which is what bounds the ratio from below. Our own files only: the default error
// handler, which ends the process, is good enough here.
void DecodeEighth(const QByteArray& data) {
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr error;
    cinfo.err = jpeg_std_error(&error);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.scale_num = 1;
    cinfo.scale_denom = 8;
    cinfo.dct_method = JDCT_IFAST;
    cinfo.do_fancy_upsampling = FALSE;
    cinfo.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&cinfo);
    std::vector<unsigned char> row(static_cast<std::size_t>(cinfo.output_width) * 4);
    JSAMPROW rows[1] = {row.data()};
    while (cinfo.output_scanline < cinfo.output_height)
        jpeg_read_scanlines(&cinfo, rows, 1);
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
}

} // namespace

int main(int argc, char** argv) {
    using namespace orvenda;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InitOrvendaResources();

    QTemporaryDir data;
    Settings settings = FirstRunDefaults();
    settings.Layout = 9;
    settings.DataFolder = data.path().toStdString() + "/";
    QDir(data.path()).mkpath(QStringLiteral("9"));
    std::vector<QString> files;
    for (int slot = 1; slot <= 9; ++slot) {
        const QString file = QString::fromStdString(SlotPictureFile(settings.DataFolder, 9, slot));
        const bool ok = argc > 1 ? QFile::copy(QString::fromLocal8Bit(argv[1]), file)
                                 : Draw4K(static_cast<quint32>(slot)).save(file, "JPEG", 90);
        if (!ok) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
        files.push_back(file);
    }
    // Drawing the pictures grew this process's heap; hand that back so the figures below are
    // the window's own.
    malloc_trim(0);
    const QSize size = QImageReader(files.front()).size();
    std::printf("pictures            9 x %dx%d JPEG, %lld bytes each (first)\n", size.width(),
                size.height(), static_cast<long long>(QFile(files.front()).size()));

    const WebcamCatalogue catalogue = WebcamCatalogue::Shipped();
    const WebcamHealth health;
    OptionsWindow window(settings, catalogue, health);
    window.ApplySettingsToWindow();
    QApplication::processEvents();

    // Memory first, before any full-size decode has grown the heap.
    const long before = StatusKb("VmRSS");
    ResetPeak();
    window.show(); // showing loads the nine pictures
    QApplication::processEvents();
    window.LoadPreviewPictures();
    QApplication::processEvents();
    const long peakShown = StatusKb("VmHWM");
    window.hide(); // hiding drops them
    QApplication::processEvents();
    const long afterHidden = StatusKb("VmRSS");

    // After many more shows and hides nothing should have piled up.
    for (int run = 0; run < kRuns; ++run) {
        window.show();
        QApplication::processEvents();
        window.hide();
        QApplication::processEvents();
    }
    const long afterRuns = StatusKb("VmRSS");

    // Times: the two ways alternate, so both meet the same load from other processes.
    window.show();
    QApplication::processEvents();
    std::vector<QByteArray> contents;
    for (const QString& file : files) {
        QFile in(file);
        in.open(QIODevice::ReadOnly);
        contents.push_back(in.readAll());
    }
    Times preview, full, floor;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        window.LoadPreviewPictures();
        preview.ms.push_back(Ms(timer));
        timer.start();
        for (const QString& file : files) {
            const QImage image = QImageReader(file, "jpeg").read();
            if (image.isNull())
                std::fprintf(stderr, "cannot decode %s\n", qPrintable(file));
        }
        full.ms.push_back(Ms(timer));
        timer.start();
        for (const QByteArray& data : contents)
            DecodeEighth(data);
        floor.ms.push_back(Ms(timer));
    }
    window.hide();

    std::printf("load_preview_ms     min %.2f  median %.2f  (LoadPreviewPictures, %d runs)\n",
                preview.Min(), preview.Median(), kRuns);
    std::printf("full_decode_ms      min %.2f  median %.2f  (nine full-size decodes)\n", full.Min(),
                full.Median());
    std::printf("libjpeg_eighth_ms   min %.2f  median %.2f  (nine bare 1/8 decodes from memory)\n",
                floor.Min(), floor.Median());
    std::printf("ratio               %.3f  (preview / full, of the minimums; goal <= 0.3)\n",
                preview.Min() / full.Min());
    std::printf("floor_ratio         %.3f  (bare 1/8 decode / full: the entropy decoding any "
                "libjpeg decode pays)\n",
                floor.Min() / full.Min());
    std::printf("rss_before_kb       %ld\n", before);
    std::printf("peak_rss_shown_kb   %ld  (goal <= 61440)\n", peakShown);
    std::printf("rss_after_hide_kb   %ld  (%+ld kB against before; goal within 5120)\n",
                afterHidden, afterHidden - before);
    std::printf("rss_after_runs_kb   %ld  (%+ld kB against the first hide, after %d more shows and "
                "hides)\n",
                afterRuns, afterRuns - afterHidden, kRuns);
    return 0;
}
