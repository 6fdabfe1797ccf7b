/*
 * Registers the compiled-in pictures and lists their names and sizes. Each list is built on the
 * first call and kept until the program ends, so the returned references stay valid. The full list
 * is put together in order: single-density pictures, their doubles, then the extra tray sizes
 * taken from the tray list.
 */
#include "controls/orvenda_resources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace.
static void InitEmbeddedPictures() {
    Q_INIT_RESOURCE(orvenda);
}

namespace orvenda {

void InitOrvendaResources() {
    InitEmbeddedPictures();
}

const std::vector<ResourcePicture>& OrvendaResourcePictures() {
    static const std::vector<ResourcePicture> pictures = [] {
        std::vector<ResourcePicture> list;
        const QSize button(118, 63);
        // Three sets in three looks give nine names, "ok_up" to "cancel_press".
        for (const char* set : {"ok", "close", "cancel"}) {
            for (const char* look : {"up", "hover", "press"}) {
                list.push_back(
                    {QStringLiteral("%1_%2").arg(QLatin1String(set), QLatin1String(look)), button});
            }
        }
        list.push_back({QStringLiteral("radio_checked"), {49, 47}});
        list.push_back({QStringLiteral("radio_unchecked"), {49, 47}});
        list.push_back({QStringLiteral("switch_on"), {92, 36}});
        list.push_back({QStringLiteral("switch_off"), {92, 36}});
        for (int frame = 1; frame <= 18; ++frame) {
            list.push_back({LoaderFrameName(frame), {64, 64}});
        }
        list.push_back({QStringLiteral("header"), {327, 30}});
        list.push_back({QStringLiteral("frame_1"), {605, 435}});
        list.push_back({QStringLiteral("frame_4"), {295, 211}});
        list.push_back({QStringLiteral("frame_9"), {204, 151}});
        list.push_back({QStringLiteral("background"), {630, 456}});
        list.push_back({QStringLiteral("no_picture"), {327, 233}});
        list.push_back({QStringLiteral("arrow_left"), {7, 12}});
        list.push_back({QStringLiteral("arrow_right"), {7, 12}});
        list.push_back({QStringLiteral("home_page"), {178, 31}});
        list.push_back({QStringLiteral("like"), {44, 20}});
        list.push_back({QStringLiteral("tray"), {16, 16}});
        list.push_back({QStringLiteral("icon_32"), {32, 32}});
        list.push_back({QStringLiteral("icon_128"), {128, 128}});
        // Every picture also at twice the density, for screens with a device pixel ratio of 2.
        const std::size_t single = list.size();
        // The count is fixed before the loop because the list grows inside it; testing against the
        // live size would never end and would double the doubles. "like" at 44 x 20 adds "like@2x"
        // at 88 x 40.
        for (std::size_t i = 0; i < single; ++i)
            list.push_back({list[i].Name + QStringLiteral("@2x"), list[i].Size * 2});
        // The tray's own sizes: tray hosts ask for these, not for a density.
        for (const ResourcePicture& tray : TrayPictures()) {
            // "tray" is already listed above. The other sizes join after the doubling, so they get
            // no "@2x" entry.
            if (tray.Name != QLatin1String("tray"))
                list.push_back(tray);
        }
        return list;
    }();
    return pictures;
}

QString LoaderFrameName(int frame) {
    // Pads the number to two decimal digits: 7 gives "loader_07", 12 gives "loader_12".
    return QStringLiteral("loader_%1").arg(frame, 2, 10, QLatin1Char('0'));
}

const std::vector<ResourcePicture>& TrayPictures() {
    static const std::vector<ResourcePicture> pictures = [] {
        std::vector<ResourcePicture> list{{QStringLiteral("tray"), {16, 16}}};
        for (int size : kTrayPictureSizes) {
            // The 16 pixel picture has no size in its name and already heads the list; the others
            // are named by their side, such as "tray_22".
            if (size != 16)
                list.push_back({QStringLiteral("tray_%1").arg(size), {size, size}});
        }
        return list;
    }();
    return pictures;
}

} // namespace orvenda
