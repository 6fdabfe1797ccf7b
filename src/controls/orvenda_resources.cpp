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
        for (const char* set : {"OK", "CLOSE", "CANCEL"}) {
            for (const char* look : {"UP", "HOVER", "PRESS"}) {
                list.push_back({QString::fromLatin1(set) + QString::fromLatin1(look), button});
            }
        }
        list.push_back({QStringLiteral("RADIOCHECKED"), {49, 47}});
        list.push_back({QStringLiteral("RADIOUNCHECKED"), {49, 47}});
        list.push_back({QStringLiteral("SWITCHON"), {92, 36}});
        list.push_back({QStringLiteral("SWITCHOFF"), {92, 36}});
        for (int frame = 1; frame <= 18; ++frame) {
            list.push_back({QStringLiteral("LOADER") + QString::number(frame), {64, 64}});
        }
        list.push_back({QStringLiteral("HEADER"), {327, 30}});
        list.push_back({QStringLiteral("FRAME1"), {605, 435}});
        list.push_back({QStringLiteral("FRAME4"), {295, 211}});
        list.push_back({QStringLiteral("FRAME9"), {204, 151}});
        list.push_back({QStringLiteral("BACKGROUND"), {630, 456}});
        list.push_back({QStringLiteral("WEB"), {327, 233}});
        list.push_back({QStringLiteral("ARROWLEFT"), {7, 12}});
        list.push_back({QStringLiteral("ARROWRIGHT"), {7, 12}});
        list.push_back({QStringLiteral("HOMEPAGE"), {178, 31}});
        list.push_back({QStringLiteral("LIKE"), {44, 20}});
        list.push_back({QStringLiteral("TRAY"), {16, 16}});
        list.push_back({QStringLiteral("ICON"), {32, 32}});
        list.push_back({QStringLiteral("ICON128"), {128, 128}});
        // Every picture also at twice the density, for screens with a device pixel ratio of 2.
        const std::size_t single = list.size();
        for (std::size_t i = 0; i < single; ++i)
            list.push_back({list[i].Name + QStringLiteral("@2x"), list[i].Size * 2});
        // The tray's own sizes: tray hosts ask for these, not for a density.
        for (const ResourcePicture& tray : TrayPictures()) {
            if (tray.Name != QLatin1String("TRAY"))
                list.push_back(tray);
        }
        return list;
    }();
    return pictures;
}

const std::vector<ResourcePicture>& TrayPictures() {
    static const std::vector<ResourcePicture> pictures = [] {
        std::vector<ResourcePicture> list{{QStringLiteral("TRAY"), {16, 16}}};
        for (int size : kTrayPictureSizes) {
            if (size != 16)
                list.push_back({QStringLiteral("TRAY%1").arg(size), {size, size}});
        }
        return list;
    }();
    return pictures;
}

} // namespace orvenda
