/*
 * Decides which addresses may go to the desktop's browser, opens them, and builds the About box.
 * OpenWebPage puts each address through IsWebPageAddress first, so its callers need not check.
 * Both message boxes live on the heap, open without blocking and free themselves on close, so the
 * functions return while a box is still on screen.
 */
#include "ui/web_links.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>

#ifndef ORVENDA_HOME_PAGE_ADDRESS
#error "the build passes ORVENDA_HOME_PAGE_ADDRESS"
#endif

namespace orvenda {

WebLinks BuiltWebLinks() {
    return {QStringLiteral(ORVENDA_HOME_PAGE_ADDRESS), QStringLiteral(ORVENDA_LIKE_PAGE_ADDRESS)};
}

bool IsWebPageAddress(const QString& address) {
    // Strict parsing makes a malformed address invalid instead of repairing it. A file address
    // without a host stops at the host test, an ftp address with one at the scheme test.
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

bool OpenWebPage(const QString& address, QWidget* parent) {
    if (!IsWebPageAddress(address))
        return false;
    if (QDesktopServices::openUrl(QUrl(address, QUrl::StrictMode)))
        return true;
    // Without a parent, the return value alone tells of the failure.
    if (parent) {
        auto* box = new QMessageBox(
            QMessageBox::Information, QStringLiteral("Orvenda"),
            QCoreApplication::translate("WebLinks", "The page could not be opened: no web browser "
                                                    "was found. Its address is\n%1")
                .arg(address),
            QMessageBox::Ok, parent);
        box->setObjectName(QStringLiteral("pageNotOpenedBox"));
        box->setTextInteractionFlags(Qt::TextSelectableByMouse);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    }
    return false;
}

QString AboutText(const QString& dataFolder) {
    // The two-argument arg() fills both places in one pass, so a folder name containing "%1" stays
    // as it is. The name is escaped because this text is HTML, where "<" would start a tag.
    return QCoreApplication::translate("WebLinks",
                                       "<p><b>Orvenda %1</b></p>"
                                       "<p>Live webcam pictures as your desktop wallpaper.</p>"
                                       "<p>Licence: GPL-3.0-or-later</p>"
                                       "<p>Data folder: %2</p>"
                                       "<p>The webcam pictures belong to the operators of the "
                                       "webcams, who publish them; Orvenda only shows them.</p>")
        .arg(QStringLiteral(ORVENDA_VERSION), dataFolder.toHtmlEscaped());
}

void ShowAboutBox(QWidget* parent, const QString& dataFolder) {
    auto* box = new QMessageBox(QMessageBox::Information,
                                QCoreApplication::translate("WebLinks", "About Orvenda"),
                                AboutText(dataFolder), QMessageBox::Ok, parent);
    box->setObjectName(QStringLiteral("AboutBox"));
    box->setTextFormat(Qt::RichText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

} // namespace orvenda
