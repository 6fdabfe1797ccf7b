// The program in German (this test program runs under LANG=de_DE.UTF-8), the fall-back to
// English, --help in French from the real program, and the translation sources themselves.
#include "app/app_translations.h"
#include "app/orvenda_application.h"
#include "catalogue/webcam_catalogue.h"
#include "catalogue/webcam_health.h"
#include "catalogue/webcam_table.h"
#include "controls/orvenda_resources.h"
#include "desktops/wallpaper_error_notice.h"
#include "settings/settings.h"
#include "ui/options_window.h"
#include "ui/tray_icon.h"
#include "ui/webcam_menus.h"
#include "ui/window_behaviour.h"

#include <QAbstractButton>
#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <ostream>

// Words as words in the failure messages.
void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace orvenda {
namespace {

OrvendaApplication& App() {
    // QApplication keeps a reference to argc and uses argv for as long as it lives, so these must
    // be static and not locals of the first call.
    static int argc = 1;
    static char name[] = "translations-tests";
    static char* argv[] = {name, nullptr};
    // Never destroyed: tearing a QApplication down during static destruction crashes.
    static auto* app = [] {
        auto* created = new OrvendaApplication(argc, argv);
        InitOrvendaResources();
        return created;
    }();
    return *app;
}

// Drops every translator of the application, then installs those of `locale`.
bool SpeakOnly(const QLocale& locale) {
    // Finds just the translators that are children of the application object, so a translator
    // installed with another parent would stay active. The returned list is a copy and is not
    // changed by the deletes in the loop.
    OrvendaApplication& app = App();
    const auto translators = app.findChildren<QTranslator*>();
    for (QTranslator* translator : translators) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    // The result tells whether the locale has a translation: true for German, false for Dutch,
    // which leaves the English source texts.
    return InstallTranslations(app, locale);
}

// Each test starts in the language the application object chose at its start.
class German : public testing::Test {
protected:
    // A failed assertion here keeps the test body from running, so a wrong LANG shows up as one
    // clear failure and not as dozens of wrong captions. Installing German again also undoes the
    // Dutch that another test leaves behind.
    void SetUp() override {
        App();
        ASSERT_EQ(QLocale::system().language(), QLocale::German);
        ASSERT_TRUE(SpeakOnly(QLocale::system()));
    }
};

// Separators are actions too, but have no words to compare, so they are left out and the expected
// lists hold just the items a user can read.
QStringList ItemTexts(const QMenu& menu) {
    QStringList texts;
    const auto items = menu.actions();
    for (const QAction* item : items)
        if (!item->isSeparator())
            texts << item->text();
    return texts;
}

TEST(Translations, TheApplicationObjectSpeaksTheSystemLocalesLanguageFromItsStart) {
    // This is a plain TEST because the German fixture would install the translations itself and
    // hide a missing start-up step. In the default order the tests of this suite run before those
    // of the fixture, so SpeakOnly has not been called yet.
    App(); // nothing installed by the test: only what the application object did itself
    EXPECT_EQ(QCoreApplication::translate("orvenda::TrayIcon", "Show"), "Anzeigen");
    EXPECT_EQ(QCoreApplication::translate("Category", "Mountains"), "Berge");
}

TEST_F(German, TheOptionsWindowsCaptionsNamesAndTipsAreGerman) {
    Settings settings;
    settings.Layout = 4;
    const WebcamCatalogue catalogue = WebcamCatalogue::Shipped();
    const WebcamHealth health;
    OptionsWindow window(settings, catalogue, health, nullptr, WebLinks{});
    // Called before anything is read, so that the preview follows Layout = 4, which the count of
    // category labels below depends on.
    window.ApplySettingsToWindow();

    // A missing label becomes a text such as "(no title)", so the comparison fails with the name
    // in its message and no null pointer is followed.
    const auto label = [&](const char* name) {
        const auto* found = window.findChild<QLabel*>(QLatin1String(name));
        return found ? found->text() : QStringLiteral("(no %1)").arg(QLatin1String(name));
    };
    // On a missing widget the expectation fails, and the window is returned in its place so that
    // the caller can still read a property from it.
    const auto widget = [&](const QString& name) {
        QWidget* found = window.findChild<QWidget*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found ? found : &window;
    };
    EXPECT_EQ(label("title"), "Optionen");
    EXPECT_EQ(label("layoutCaption"), "Anzahl der Bilder");
    EXPECT_EQ(label("refreshCaption"), "Aktualisierung");
    EXPECT_EQ(label("refresh10sLabel"), "10s");
    EXPECT_EQ(label("startupCaption"), "Autostart");
    // One and nine pictures cover the singular and the plural, "Bild" and "Bilder".
    EXPECT_EQ(widget("layout1Radio")->accessibleName(), "1 Bild");
    EXPECT_EQ(widget("layout9Radio")->accessibleName(), "9 Bilder");
    EXPECT_EQ(widget("refresh1minRadio")->accessibleName(), "Jede Minute aktualisieren");
    EXPECT_EQ(widget("meteredSwitch")->accessibleName(),
              "Daten sparen bei getakteten Verbindungen");
    EXPECT_EQ(widget("homePageLink")->toolTip(), "Über Orvenda"); // no home page: the About box

    // The preview: captions and names in German, the catalogue's places as they are.
    const auto categories = window.findChildren<QLabel*>(QStringLiteral("SlotCategoryLabel"));
    // An assertion and not an expectation, because the elements are accessed by index right after
    // it.
    ASSERT_EQ(categories.size(), 4);
    EXPECT_EQ(categories[0]->text(), "Alle Kameras");
    EXPECT_EQ(categories[0]->accessibleName(), "Kategorie von Bild 1: Alle Kameras");
    // The names of all child widgets are gathered, so the checks do not depend on the object names
    // or the nesting of the preview's controls. A failure prints the whole list, separated by
    // bars.
    QStringList names;
    const auto controls = window.findChildren<QWidget*>();
    for (const QWidget* control : controls)
        names << control->accessibleName();
    EXPECT_TRUE(names.contains("Nächste Webcam für Bild 2")) << names.join('|').toStdString();
    EXPECT_TRUE(names.contains("Vorherige Webcam für Bild 4")) << names.join('|').toStdString();
    // The picture's number is also its index in SlotWebcam: "Bild 1" goes with SlotWebcam[1], not
    // with element 0.
    const QString place = QString::fromStdString(catalogue.Caption(settings.SlotWebcam[1]));
    EXPECT_TRUE(names.contains("Bild 1: " + place)) << place.toStdString();
}

TEST_F(German, TheTrayMenuAndTipAreGerman) {
    TrayIcon tray;
    EXPECT_EQ(ItemTexts(*tray.TrayMenu()),
              QStringList({"Anzeigen", "Jetzt aktualisieren", "Über", "Schließen"}));
    auto* icon = tray.findChild<QSystemTrayIcon*>();
    ASSERT_NE(icon, nullptr);
    // The two calls cover both plural forms and the time format: the hour of QTime(9, 30) must
    // come out with two digits, as 09:30.
    tray.ShowRenewed(1, QTime(14, 5));
    EXPECT_EQ(icon->toolTip(), "Orvenda: 1 Bild, erneuert um 14:05");
    tray.ShowRenewed(9, QTime(9, 30));
    EXPECT_EQ(icon->toolTip(), "Orvenda: 9 Bilder, erneuert um 09:30");
}

TEST_F(German, TheMenusOwnItemsAndTheMarkAreGerman) {
    Settings settings;
    const WebcamCatalogue catalogue = WebcamCatalogue::Shipped();
    const WebcamHealth health;
    QWidget window;
    WebcamMenus menus(settings, catalogue, health, {}, &window);
    const QStringList categories = ItemTexts(*menus.CategoryMenu());
    // The entry for all cameras counts as a category, so the menu has exactly CategoryCount items
    // with that one in front.
    ASSERT_EQ(categories.size(), CategoryCount);
    EXPECT_EQ(categories.front(), "Alle Kameras");
    EXPECT_TRUE(categories.contains("Berge"));
    EXPECT_TRUE(categories.contains("Burgen"));
    // The webcam menu has to be built before its first action can be read.
    menus.BuildWebcamMenu();
    EXPECT_EQ(menus.WebcamMenu()->actions().front()->text(), "Seite der Kamera öffnen");

    // The time goes through seconds since the epoch and back to a local date. Noon is far enough
    // from midnight that a shift of a few hours would not change the day.
    const QDateTime noon(QDate(2026, 12, 12), QTime(12, 0));
    // The date is formatted by QLocale here as well, since the short month name comes from Qt's
    // locale data and not from the program's translations.
    EXPECT_EQ(QString::fromStdString(NoPictureSinceText(noon.toSecsSinceEpoch())),
              "kein Bild seit " + QLocale().toString(noon.date(), QStringLiteral("d. MMM")));
}

// The box that says the wallpaper cannot be set: in German, the desktops' names as they are.
TEST_F(German, TheWallpaperErrorIsGerman) {
    // The same facts serve both texts below. What differs is the second argument of Text: "none"
    // gives the text for a desktop it cannot handle, "gnome" the one for a desktop that did not
    // take the picture.
    DesktopFacts facts;
    facts.name = "Hyprland";
    facts.wayland = true;
    facts.reportTo = "https://example.org/orvenda";
    const QString unknown = QString::fromStdString(WallpaperErrorNotice::Text(facts, "none"));
    EXPECT_TRUE(unknown.startsWith("Orvenda kann das Hintergrundbild nicht ändern.\n\n"
                                   "Orvenda weiß nicht, wie es in einer Wayland-Sitzung das "
                                   "Hintergrundbild von Hyprland setzen kann."))
        << unknown.toStdString();
    EXPECT_TRUE(unknown.contains("GNOME, Cinnamon")) << unknown.toStdString();
    // The last entry of the list is joined by a translated "und", so the joining word needs a
    // translation as well as the sentences around it.
    EXPECT_TRUE(unknown.contains(" und X11-Fenstermanagern wie Openbox")) << unknown.toStdString();
    EXPECT_TRUE(unknown.endsWith("melden Sie die Ausgabe an https://example.org/orvenda."))
        << unknown.toStdString();
    const QString refused = QString::fromStdString(WallpaperErrorNotice::Text(facts, "gnome"));
    EXPECT_TRUE(refused.contains(
        "Der Desktop hat das Bild nicht übernommen (GNOME-Einstellungen (GSettings))."))
        << refused.toStdString();
}

// The exit question in German, with Qt's own buttons in German too (qtbase's translation).
TEST_F(German, TheExitQuestionAndItsButtonsAreGerman) {
    QWidget owner;
    QString title, text, yes, no;
    // AskExit blocks in the box's own event loop, so the box can only be read and answered from a
    // timer that is started beforehand. With owner as its context, the callback is dropped if
    // owner is gone.
    QTimer::singleShot(50, &owner, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        yes = box->button(QMessageBox::Yes)->text();
        no = box->button(QMessageBox::No)->text();
        // Comes last because the click closes the box; the texts must have been copied by then.
        // Answering No is also what makes AskExit return false.
        box->button(QMessageBox::No)->click();
    });
    EXPECT_FALSE(WindowBehaviour::AskExit(&owner));
    EXPECT_EQ(title, "Bestätigen");
    EXPECT_EQ(text, "Möchten Sie das Programm wirklich beenden?");
    // remove() changes the string itself and returns it. It takes out the shortcut mark, whose
    // place in the word may differ between Qt's translations.
    EXPECT_EQ(yes.remove('&'), "Ja");
    EXPECT_EQ(no.remove('&'), "Nein");
}

// A language without a translation, or words without one, stay English.
TEST_F(German, WithoutATranslationTheWordsStayEnglish) {
    // With German installed, a text that no translator knows comes back as it was passed in.
    EXPECT_EQ(QCoreApplication::translate("orvenda::TrayIcon", "Not one of the program's words"),
              "Not one of the program's words");
    // German is dropped before Dutch is tried, so the English words below cannot be left over from
    // a failed switch.
    EXPECT_FALSE(SpeakOnly(QLocale(QLocale::Dutch, QLocale::Netherlands)));
    TrayIcon tray;
    EXPECT_EQ(ItemTexts(*tray.TrayMenu()), QStringList({"Show", "Refresh now", "About", "Close"}));
    Settings settings;
    const WebcamCatalogue catalogue = WebcamCatalogue::Shipped();
    const WebcamHealth health;
    OptionsWindow window(settings, catalogue, health, nullptr, WebLinks{});
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("layoutCaption"))->text(),
              "Number of pictures");
}

// The real program prints its help and its refusals in the language of LANG.
TEST(Translations, TheProgramsHelpAndRefusalsSpeakTheLanguageOfLang) {
    // The cases cover three exit codes: 0 for help on standard output, 2 for a refused command
    // line and 1 for --refresh when no copy is running, the last two on standard error. The Dutch
    // row shows that help still works, in English, for a language without a translation.
    const struct {
        const char* lang;
        QStringList args;
        int status;
        bool onStandardOutput;
        QStringList expected;
    } cases[] = {
        {"fr_FR.UTF-8",
         {"--help"},
         0,
         true,
         {"Usage : orvenda [/hide] [--verbose]", "        orvenda --once [--verbose]",
          "  --help      afficher cette aide et quitter"}},
        {"fr_FR.UTF-8",
         {"--bogus"},
         2,
         false,
         {"orvenda: option inconnue « --bogus »", "Usage : "}},
        {"it_IT.UTF-8",
         {"--once", "--exit"},
         2,
         false,
         {"--once e --exit non possono essere usati insieme", "Uso: orvenda"}},
        {"es_ES.UTF-8", {"--help"}, 0, true, {"  --version   mostrar la versión y salir"}},
        {"nl_NL.UTF-8", {"--help"}, 0, true, {"Usage: orvenda", "  --help      show this help"}},
        {"de_DE.UTF-8",
         {"--refresh"},
         1,
         false,
         {"orvenda: für diesen Benutzer läuft keine Kopie von Orvenda"}},
    };
    // A runtime folder of its own: no copy of the program runs there.
    const QTemporaryDir runtime;
    // Should the folder be missing, the --refresh case could not rely on finding no running copy,
    // so the test stops here.
    ASSERT_TRUE(runtime.isValid());
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + " " + c.args.join(' ').toStdString());
        QProcess program;
        // Starts from this process's environment, so whatever else the program needs to run is
        // kept. Just the language and the runtime folder are replaced.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LANG"), QLatin1String(c.lang));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(ORVENDA_BINARY), c.args);
        // The exit code and the complete output are available only once the process has ended, so
        // a program still running after 30 seconds stops the test.
        ASSERT_TRUE(program.waitForFinished(30000));
        EXPECT_EQ(program.exitCode(), c.status);
        // The expected words contain characters outside ASCII, such as « and ü, so the bytes must
        // be decoded as UTF-8. Each case reads one stream, so a message printed to the other one
        // fails.
        const QString said = QString::fromUtf8(c.onStandardOutput ? program.readAllStandardOutput()
                                                                  : program.readAllStandardError());
        for (const QString& words : c.expected)
            EXPECT_TRUE(said.contains(words)) << words.toStdString() << "\nin:\n"
                                              << said.toStdString();
    }
}

// Every .ts source is complete, and its compiled form is built into the program.
TEST(Translations, EachLanguageIsCompleteAndBuiltIn) {
    // Creates the application object and its resources before the compiled translations are loaded
    // from ":/i18n".
    App();
    // The tray's "Refresh now" in each language; every .ts file of the folder is checked.
    const QMap<QString, QString> refreshNow{
        {"de", "Jetzt aktualisieren"},
        {"fr", "Actualiser maintenant"},
        {"it", "Aggiorna ora"},
        {"es", "Actualizar ahora"},
    };
    QStringList languages;
    const QStringList files =
        QDir(QStringLiteral(ORVENDA_TRANSLATIONS_DIR)).entryList({QStringLiteral("orvenda_*.ts")});
    // "orvenda_" has 8 characters and ".ts" has 3, together 11. "orvenda_de.ts" has 13, so mid(8,
    // 2) gives "de".
    for (const QString& file : files)
        languages << file.mid(8, file.size() - 11); // orvenda_<language>.ts
    // Guards the loop below: if the folder were wrong or empty, languages would be empty and the
    // loop would pass without checking anything.
    for (const QString& language : refreshNow.keys())
        EXPECT_TRUE(languages.contains(language)) << language.toStdString();
    // Matches %n and a percent sign with one digit, the places where Qt puts in a number or a
    // text.
    static const QRegularExpression marker(QStringLiteral("%(?:n|\\d)"));
    const auto markers = [](const QString& text) {
        // A set, so a translation may change the order of the markers or repeat one. "%1 and %2"
        // matches "%2, %1", but not a text that has lost %2.
        QSet<QString> found;
        for (auto it = marker.globalMatch(text); it.hasNext();)
            found.insert(it.next().captured());
        return found;
    };
    for (const QString& language : languages) {
        SCOPED_TRACE(language.toStdString());
        QFile source(QStringLiteral(ORVENDA_TRANSLATIONS_DIR "/orvenda_%1.ts").arg(language));
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        QXmlStreamReader ts(&source);
        int messages = 0;
        QString context, text;
        while (!ts.atEnd()) {
            // Only opening tags matter here; text and closing tags are consumed by readElementText
            // or skipped.
            if (ts.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (ts.name() == QLatin1String("TS")) {
                EXPECT_EQ(ts.attributes().value("language").toString(), language);
            } else if (ts.name() == QLatin1String("name")) {
                // Context and source text are remembered because a .ts file puts them before the
                // translation they belong to. When the translation is reached, they name the
                // message in a failure and supply the markers to compare.
                context = ts.readElementText();
            } else if (ts.name() == QLatin1String("source")) {
                text = ts.readElementText();
            } else if (ts.name() == QLatin1String("translation")) {
                ++messages;
                SCOPED_TRACE((context + ": " + text).toStdString());
                // Must be read before readElementText, which moves the reader on to the closing
                // tag, where the attributes are gone.
                const QString type = ts.attributes().value("type").toString();
                EXPECT_NE(type, "unfinished");
                EXPECT_NE(type, "obsolete");
                EXPECT_NE(type, "vanished");
                // Accepts plain text only. A child element, such as a plural form, makes the
                // reader raise an error, which ends the loop and fails the hasError check after
                // it.
                const QString translation = ts.readElementText();
                EXPECT_FALSE(translation.trimmed().isEmpty());
                // A marker lost in translation would drop the value it stands for, and an added
                // one would be shown to the user as it is.
                EXPECT_EQ(markers(translation), markers(text));
            }
        }
        EXPECT_FALSE(ts.hasError()) << ts.errorString().toStdString();
        // A lower limit, so that a file that parses well but holds hardly any messages does not
        // count as complete.
        EXPECT_GT(messages, 50);

        // Loaded but not installed, so the answers come from this one language and not from the
        // German of the application object. Unlike QCoreApplication::translate, it gives an empty
        // text for an unknown message, which the checks below depend on.
        QTranslator built;
        ASSERT_TRUE(built.load(QStringLiteral(":/i18n/orvenda_%1.qm").arg(language)));
        const QString refresh = built.translate("orvenda::TrayIcon", "Refresh now");
        // A language that is not in the table needs only some translation here, so a new .ts file
        // can be added without changing this test.
        if (refreshNow.contains(language))
            EXPECT_EQ(refresh, refreshNow[language]);
        else
            EXPECT_FALSE(refresh.isEmpty());
        // The captions are looked up at run time under the context "Category", so the source text
        // in the .ts file must equal CategoryCaption exactly. A changed caption shows up here as
        // an empty result.
        for (int category = 0; category < CategoryCount; ++category)
            EXPECT_FALSE(built.translate("Category", CategoryCaption(category).c_str()).isEmpty())
                << CategoryCaption(category);
    }
}

} // namespace
} // namespace orvenda
