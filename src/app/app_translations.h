#pragma once

#include <QLocale>

class QCoreApplication;

namespace orvenda {

// Installs on app the program's translation for locale (built into the program from
// translations/*.ts) and Qt's own for its standard buttons, each where one exists; without one
// the texts stay English. The translators belong to app. Returns whether the program's own
// translation was found.
bool InstallTranslations(QCoreApplication& app, const QLocale& locale = QLocale::system());

} // namespace orvenda
