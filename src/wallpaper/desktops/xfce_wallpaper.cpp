/*
 * Reads and sets the xfdesktop background through blocking D-Bus calls to xfconf. ImageProperties
 * finds the image properties, and StylePropertyOf derives the style property that belongs to each.
 * ReadCurrent reports the first pair in sort order, while Set writes every pair and then reads all
 * of them back. For each pair, Set asks ImageChangeFirst which of the two writes goes first.
 */
#include "wallpaper/desktops/xfce_wallpaper.h"

#include <QtDBus/QDBusArgument>
#include <QtDBus/QDBusConnectionInterface>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusMetaType>
#include <QtDBus/QDBusVariant>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <stdexcept>

namespace orvenda {
namespace {

const QString kService = QStringLiteral("org.xfce.Xfconf");
const QString kChannel = QStringLiteral("xfce4-desktop");
const std::string kImageSuffix = "/last-image";

QString Q(const std::string& s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// The argument must end in kImageSuffix, as the names from ImageProperties and those built in Set
// do: "/backdrop/screen0/monitorHDMI-1/workspace0/last-image" gives ".../workspace0/image-style".
std::string StylePropertyOf(const std::string& imageProperty) {
    return imageProperty.substr(0, imageProperty.size() - kImageSuffix.size()) + "/image-style";
}

// Each of the two changes makes xfdesktop (4.18) load a picture, and the second drops the load
// the first began. Dropping a load of a picture smaller than gdk-pixbuf's 4 KiB sniffing buffer
// crashes it: the loader is freed inside its own callback and the screen stays black. So the
// change that comes first is the one whose load is of the larger file: the image when the new
// picture is at least as large as the one shown (or that one is gone), else the style.
bool ImageChangeFirst(const std::string& newFile, const std::string& shownFile) {
    auto dropCost = [](const std::string& file) {
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(file, error);
        return error ? UINTMAX_MAX : size; // a missing file fails before anything is read
    };
    // With a new picture of 3 KB and a shown one of 500 KB this is false, so the style goes first.
    // A shown file that cannot be sized counts as the largest, so the style goes first there too,
    // unless the new one cannot be sized either. Equal sizes put the image first.
    return dropCost(newFile) >= dropCost(shownFile);
}

} // namespace

XfceWallpaper::XfceWallpaper(QDBusConnection bus, MonitorNames monitors)
    : bus_(std::move(bus)), monitors_(std::move(monitors)) {}

bool XfceWallpaper::Available() {
    if (!bus_.isConnected() || !bus_.interface())
        return false;
    const auto iface = bus_.interface();
    // A service that is not running but can be activated counts as well, because the bus starts it
    // on the first method call.
    return iface->isServiceRegistered(kService).value() ||
           iface->activatableServiceNames().value().contains(kService);
}

// Exactly one digit from 0 to 6, which is also what lets Set pass the string to std::stoi without
// a failure case.
bool XfceWallpaper::IsStyle(const std::string& style) const {
    return style.size() == 1 && style[0] >= '0' && style[0] <= '6';
}

std::vector<std::string> XfceWallpaper::ImageProperties() {
    QDBusMessage call = QDBusMessage::createMethodCall(
        kService, QStringLiteral("/org/xfce/Xfconf"), kService, QStringLiteral("GetAllProperties"));
    call << kChannel << QStringLiteral("/backdrop");
    const QDBusMessage reply = bus_.call(call, QDBus::Block, 10000);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        // A channel that has never been written has no properties yet.
        if (reply.errorName().contains(QStringLiteral("NotFound")))
            return {};
        throw std::runtime_error("xfconf: " + reply.errorMessage().toStdString());
    }
    // A reply without arguments yields an invalid QVariant here and so an empty map, which callers
    // see as no properties.
    const QVariantMap all = qdbus_cast<QVariantMap>(reply.arguments().value(0));
    std::vector<std::string> props;
    for (auto it = all.begin(); it != all.end(); ++it) {
        const std::string name = it.key().toStdString();
        if (name.size() > kImageSuffix.size() &&
            name.compare(name.size() - kImageSuffix.size(), kImageSuffix.size(), kImageSuffix) == 0)
            props.push_back(name);
    }
    // Names containing "/workspace0/" come before all others, and each group is in alphabetical
    // order. The order matters because ReadCurrent takes the front element as the current
    // wallpaper.
    std::sort(props.begin(), props.end(), [](const std::string& a, const std::string& b) {
        const bool a0 = a.find("/workspace0/") != std::string::npos;
        const bool b0 = b.find("/workspace0/") != std::string::npos;
        return a0 != b0 ? a0 : a < b;
    });
    return props;
}

std::optional<CurrentWallpaper> XfceWallpaper::ReadCurrent() {
    const auto props = ImageProperties();
    if (props.empty())
        return std::nullopt;
    // A failed read gives an invalid QVariant instead of an exception. The value arrives wrapped
    // in a QDBusVariant and is unwrapped here.
    auto get = [this](const std::string& prop) -> QVariant {
        QDBusMessage call = QDBusMessage::createMethodCall(
            kService, QStringLiteral("/org/xfce/Xfconf"), kService, QStringLiteral("GetProperty"));
        call << kChannel << Q(prop);
        const QDBusMessage reply = bus_.call(call, QDBus::Block, 10000);
        if (reply.type() == QDBusMessage::ErrorMessage)
            return {};
        return reply.arguments().value(0).value<QDBusVariant>().variant();
    };
    CurrentWallpaper current;
    current.file = get(props.front()).toString().toStdString();
    const QVariant style = get(StylePropertyOf(props.front()));
    current.style = style.isValid() ? std::to_string(style.toInt()) : "5"; // xfdesktop: zoomed
    // An image property without a value, or a style number outside 0 to 6, counts as no known
    // wallpaper, so a style returned from here also passes the check in Set.
    if (current.file.empty() || !IsStyle(current.style))
        return std::nullopt;
    return current;
}

void XfceWallpaper::Set(const std::string& file, const std::string& style) {
    if (!IsStyle(style))
        throw std::runtime_error("\"" + style + "\" is not an xfdesktop image style");
    auto props = ImageProperties();
    // The monitor callback is asked only when xfconf lists no image property; the paths built here
    // have the same form as the listed ones, so the code below treats both alike.
    if (props.empty())
        for (const auto& monitor : monitors_())
            props.push_back("/backdrop/screen0/monitor" + monitor + "/workspace0" + kImageSuffix);
    if (props.empty())
        throw std::runtime_error("xfconf has no backdrop to set and no monitor is known");

    // Serves both methods: an invalid value is left out of the message, which makes it a
    // GetProperty call. A reply without arguments unwraps to an invalid QVariant, so the result of
    // SetProperty can be ignored.
    auto call = [this](const QString& method, const std::string& prop, const QVariant& value) {
        QDBusMessage msg = QDBusMessage::createMethodCall(
            kService, QStringLiteral("/org/xfce/Xfconf"), kService, method);
        msg << kChannel << Q(prop);
        if (value.isValid())
            msg << QVariant::fromValue(QDBusVariant(value));
        const QDBusMessage reply = bus_.call(msg, QDBus::Block, 10000);
        if (reply.type() == QDBusMessage::ErrorMessage)
            throw std::runtime_error("xfconf " + method.toStdString() + " " + prop + ": " +
                                     reply.errorMessage().toStdString());
        return reply.arguments().value(0).value<QDBusVariant>().variant();
    };
    const QVariant path(Q(file));
    const QVariant styleValue(std::stoi(style));
    // Unlike call, this does not throw on an error reply, because a property that is about to be
    // created cannot be read yet. The empty string then has no file size, so ImageChangeFirst lets
    // the style go first.
    auto shownFile = [this](const std::string& prop) { // empty while the property is new
        QDBusMessage get = QDBusMessage::createMethodCall(
            kService, QStringLiteral("/org/xfce/Xfconf"), kService, QStringLiteral("GetProperty"));
        get << kChannel << Q(prop);
        const QDBusMessage reply = bus_.call(get, QDBus::Block, 10000);
        if (reply.type() != QDBusMessage::ReplyMessage)
            return std::string();
        return reply.arguments().value(0).value<QDBusVariant>().variant().toString().toStdString();
    };
    // The order is chosen anew for each property, since monitors and workspaces can show different
    // files. An error throws at once and leaves the properties already written as they are.
    for (const auto& prop : props) {
        if (ImageChangeFirst(file, shownFile(prop))) {
            call(QStringLiteral("SetProperty"), prop, path);
            call(QStringLiteral("SetProperty"), StylePropertyOf(prop), styleValue);
        } else {
            call(QStringLiteral("SetProperty"), StylePropertyOf(prop), styleValue);
            call(QStringLiteral("SetProperty"), prop, path);
        }
    }
    // Reading back starts only after all writes, and an image or style that differs from what was
    // sent makes Set fail even though xfconf accepted the write.
    for (const auto& prop : props)
        if (call(QStringLiteral("GetProperty"), prop, {}) != path ||
            call(QStringLiteral("GetProperty"), StylePropertyOf(prop), {}).toInt() !=
                styleValue.toInt())
            throw std::runtime_error("xfconf did not keep " + prop);
}

} // namespace orvenda
