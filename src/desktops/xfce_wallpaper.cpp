#include "desktops/xfce_wallpaper.h"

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

// A stretched picture of exactly the monitor's size is shown pixel for pixel.
constexpr int kStretched = 3;

// The properties of one monitor: "/backdrop/screen0/monitorNAME/".
std::string MonitorPrefix(const std::string& name) {
    return "/backdrop/screen0/monitor" + name + "/";
}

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
    return dropCost(newFile) >= dropCost(shownFile);
}

} // namespace

XfceWallpaper::XfceWallpaper(QDBusConnection bus, MonitorList monitors)
    : bus_(std::move(bus)), monitors_(std::move(monitors)) {}

bool XfceWallpaper::Available() {
    if (!bus_.isConnected() || !bus_.interface())
        return false;
    const auto iface = bus_.interface();
    return iface->isServiceRegistered(kService).value() ||
           iface->activatableServiceNames().value().contains(kService);
}

bool XfceWallpaper::IsStyle(const std::string& style) const {
    return style == kSpanning || (style.size() == 1 && style[0] >= '0' && style[0] <= '6');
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
    const QVariantMap all = qdbus_cast<QVariantMap>(reply.arguments().value(0));
    std::vector<std::string> props;
    for (auto it = all.begin(); it != all.end(); ++it) {
        const std::string name = it.key().toStdString();
        if (name.size() > kImageSuffix.size() &&
            name.compare(name.size() - kImageSuffix.size(), kImageSuffix.size(), kImageSuffix) == 0)
            props.push_back(name);
    }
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
    auto get = [this](const std::string& prop) {
        return Call(QStringLiteral("GetProperty"), prop, {}, false);
    };
    CurrentWallpaper current;
    current.file = get(props.front()).toString().toStdString();
    const QVariant style = get(StylePropertyOf(props.front()));
    current.style = style.isValid() ? std::to_string(style.toInt()) : "5"; // xfdesktop: zoomed
    if (current.file.empty() || !IsStyle(current.style))
        return std::nullopt;
    return current;
}

QVariant XfceWallpaper::Call(const QString& method, const std::string& property,
                             const QVariant& value, bool mustExist) {
    QDBusMessage msg = QDBusMessage::createMethodCall(kService, QStringLiteral("/org/xfce/Xfconf"),
                                                      kService, method);
    msg << kChannel << Q(property);
    if (value.isValid())
        msg << QVariant::fromValue(QDBusVariant(value));
    const QDBusMessage reply = bus_.call(msg, QDBus::Block, 10000);
    if (reply.type() == QDBusMessage::ErrorMessage && !mustExist &&
        reply.errorName().contains(QStringLiteral("NotFound")))
        return {};
    if (reply.type() == QDBusMessage::ErrorMessage)
        throw std::runtime_error("xfconf " + method.toStdString() + " " + property + ": " +
                                 reply.errorMessage().toStdString());
    return reply.arguments().value(0).value<QDBusVariant>().variant();
}

void XfceWallpaper::SetProperties(const std::vector<std::string>& properties,
                                  const std::string& file, int style) {
    const QVariant path(Q(file));
    const QVariant styleValue(style);
    for (const auto& prop : properties) {
        // Empty while the property is new.
        const std::string shown =
            Call(QStringLiteral("GetProperty"), prop, {}, false).toString().toStdString();
        if (ImageChangeFirst(file, shown)) {
            Call(QStringLiteral("SetProperty"), prop, path);
            Call(QStringLiteral("SetProperty"), StylePropertyOf(prop), styleValue);
        } else {
            Call(QStringLiteral("SetProperty"), StylePropertyOf(prop), styleValue);
            Call(QStringLiteral("SetProperty"), prop, path);
        }
    }
    for (const auto& prop : properties)
        if (Call(QStringLiteral("GetProperty"), prop, {}) != path ||
            Call(QStringLiteral("GetProperty"), StylePropertyOf(prop), {}).toInt() != style)
            throw std::runtime_error("xfconf did not keep " + prop);
}

void XfceWallpaper::Set(const std::string& file, const std::string& style) {
    if (!IsStyle(style))
        throw std::runtime_error("\"" + style + "\" is not an xfdesktop image style");
    if (style == kSpanning) {
        SetParts(file);
        return;
    }
    auto props = ImageProperties();
    if (props.empty() && monitors_)
        for (const NamedMonitor& monitor : monitors_())
            props.push_back(MonitorPrefix(monitor.name) + "workspace0" + kImageSuffix);
    if (props.empty())
        throw std::runtime_error("xfconf has no backdrop to set and no monitor is known");
    SetProperties(props, file, std::stoi(style));
    parts_.Replace({});
}

void XfceWallpaper::SetParts(const std::string& file) {
    const std::vector<NamedMonitor> monitors =
        monitors_ ? monitors_() : std::vector<NamedMonitor>{};
    const std::vector<std::string> parts = WriteMonitorParts(file, monitors);
    const std::vector<std::string> existing = ImageProperties();
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        // Every workspace of the monitor, or workspace 0 of one not set before.
        const std::string prefix = MonitorPrefix(monitors[i].name);
        std::vector<std::string> props;
        for (const std::string& prop : existing)
            if (prop.compare(0, prefix.size(), prefix) == 0 &&
                prop.find('/', prefix.size()) == prop.size() - kImageSuffix.size())
                props.push_back(prop);
        if (props.empty())
            props.push_back(prefix + "workspace0" + kImageSuffix);
        SetProperties(props, parts[i], kStretched);
    }
    parts_.Replace(parts);
}

} // namespace orvenda
