/*
 * Builds a slot's tooltip as a list of lines, joined with newlines at the end. The camera
 * described is the one stored in the settings unless shownRow names another, the download time
 * comes from the slot's cached file, and pause and failure come from the status passed in.
 */
#include "ui/slot_tooltips.h"

#include "catalogue/wallpaper_layouts.h"
#include "catalogue/webcam_health.h"
#include "catalogue/webcam_step.h"
#include "catalogue/webcam_table.h"
#include "engine/refresh_engine.h"
#include "platform/data_files.h"
#include "settings/settings.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QStringList>

namespace orvenda {

QString SlotToolTipText(const Settings& settings, const WebcamCatalogue& catalogue,
                        const WebcamHealth& health, int slot, const SlotStatus* status,
                        int shownRow, const QString& standIn) {
    const int layout = settings.Layout;
    const int storedSlot = StoredSlot(layout, slot);
    // A negative index must not reach the SlotWebcam lookup below.
    if (storedSlot < 0)
        return {};
    QStringList lines;
    const WebcamRecord& own =
        catalogue.Row(SafeWebcamIndex(catalogue, settings.SlotWebcam[storedSlot]));
    // A stand-in's tooltip is about the camera on screen.
    const WebcamRecord& row = shownRow >= 0 ? catalogue.Row(shownRow) : own;
    // shownRow goes to the catalogue as it is, unlike the stored index, so the caller passes a
    // valid row or a negative number.
    lines << (shownRow >= 0 ? standIn : QString::fromStdString(CaptionOf(row)));
    if (!row.Operator.empty())
        lines << QCoreApplication::translate("SlotToolTip", "Picture by %1")
                     .arg(QString::fromStdString(row.Operator));
    // A downloaded picture keeps the time it was written: when it was last downloaded.
    const QFileInfo cached(
        QString::fromStdString(SlotPictureFile(settings.DataFolder, layout, slot)));
    // An empty file counts as not downloaded.
    if (cached.exists() && cached.size() > 0)
        lines << QCoreApplication::translate("SlotToolTip", "Downloaded %1")
                     .arg(QLocale().toString(cached.lastModified(), QLocale::ShortFormat));
    else
        lines << QCoreApplication::translate("SlotToolTip", "Not downloaded yet");
    // Epoch seconds, shown as local hours and minutes without a date.
    if (status && status->PausedUntil)
        lines << QCoreApplication::translate("SlotToolTip", "The camera asked for a pause until %1")
                     .arg(QDateTime::fromSecsSinceEpoch(*status->PausedUntil)
                              .toString(QStringLiteral("HH:mm")));
    if (status && status->LastFailed)
        lines << QCoreApplication::translate("SlotToolTip", "Latest download failed: %1")
                     .arg(QString::fromStdString(status->Failure));
    if (const auto since = health.MarkedSince(row.Index, row.PictureUrl)) {
        QString mark = QString::fromStdString(NoPictureSinceText(*since));
        // The text opens a line here, hence the capital; indexing needs it to be non-empty.
        mark[0] = mark[0].toUpper();
        lines << mark;
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace orvenda
