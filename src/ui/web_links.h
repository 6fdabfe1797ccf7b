#pragma once

#include <QString>

class QWidget;

namespace orvenda {

// The pages behind the window's home-page picture and Like badge. A packager sets them at
// build time (HomePageAddress, LikePageAddress); an empty address means there is no page.
struct WebLinks {
    QString HomePageAddress;
    QString LikePageAddress;
};

// The addresses this build was configured with.
WebLinks BuiltWebLinks();

// Only http and https addresses with a host are ever handed to the desktop.
bool IsWebPageAddress(const QString& address);

// Opens the page in the user's browser; false (and nothing opened) for any other address, or
// when the desktop found nothing to open it with. Then, with a parent, a box says so without
// blocking and gives the address to copy.
bool OpenWebPage(const QString& address, QWidget* parent = nullptr);

// The text of the program's About box.
QString AboutText(const QString& dataFolder);

// Shows the About box over `parent` without blocking; it frees itself when closed.
void ShowAboutBox(QWidget* parent, const QString& dataFolder);

} // namespace orvenda
