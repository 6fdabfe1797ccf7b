<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>Category</name>
    <message>
        <source>All category</source>
        <translation>Alle Kameras</translation>
    </message>
    <message>
        <source>Mountains</source>
        <translation>Berge</translation>
    </message>
    <message>
        <source>Landscape</source>
        <translation>Landschaft</translation>
    </message>
    <message>
        <source>Ocean</source>
        <translation>Ozean</translation>
    </message>
    <message>
        <source>Sea</source>
        <translation>Meer</translation>
    </message>
    <message>
        <source>Beach</source>
        <translation>Strand</translation>
    </message>
    <message>
        <source>City</source>
        <translation>Stadt</translation>
    </message>
    <message>
        <source>Way</source>
        <translation>Straßen</translation>
    </message>
    <message>
        <source>Tech</source>
        <translation>Technik</translation>
    </message>
    <message>
        <source>Lake</source>
        <translation>See</translation>
    </message>
    <message>
        <source>River</source>
        <translation>Fluss</translation>
    </message>
    <message>
        <source>Forest</source>
        <translation>Wald</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Hafen</translation>
    </message>
    <message>
        <source>Village</source>
        <translation>Dorf</translation>
    </message>
    <message>
        <source>Castles</source>
        <translation>Burgen</translation>
    </message>
    <message>
        <source>HD</source>
        <translation>HD</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>unknown option &quot;%1&quot;</source>
        <translation>unbekannte Option „%1“</translation>
    </message>
    <message>
        <source>unexpected argument &quot;%1&quot;</source>
        <translation>unerwartetes Argument „%1“</translation>
    </message>
    <message>
        <source>%1 and %2 cannot be used together</source>
        <translation>%1 und %2 können nicht zusammen verwendet werden</translation>
    </message>
    <message>
        <source>Usage: %1 [/hide] [--verbose] | --exit | --refresh | --show
       %1 --once [--verbose]
       %1 --check-webcams [INDEX,...]
Shows live webcam pictures as the desktop wallpaper.

  /hide       start in the notification area without showing the window
              (only as the first argument)
  --verbose   log the start and end of every download
  --exit      end the copy of this program that runs for this user: it restores
              the user&apos;s wallpaper without asking and without saving the
              settings; exits 1 when no copy runs
  --refresh   the copy that runs for this user renews the pictures now, whatever
              the refresh time; exits 1 when no copy runs
  --show      the copy that runs for this user shows its window; exits 1 when no
              copy runs
  --once      download the pictures once, set the wallpaper and exit, without
              window or tray (for timers and scripts); status 0 when a
              wallpaper was set
  --check-webcams [INDEX,...]
              fetch the picture of every webcam (or of the rows given, counted
              from 0), print what each gave and exit; status 0 when all gave a
              picture
  --help      show this help and exit
  --version   show the version and exit
</source>
        <translation>Aufruf: %1 [/hide] [--verbose] | --exit | --refresh | --show
        %1 --once [--verbose]
        %1 --check-webcams [INDEX,...]
Zeigt Live-Bilder von Webcams als Hintergrundbild des Desktops.

  /hide       im Benachrichtigungsbereich starten, ohne das Fenster zu zeigen
              (nur als erstes Argument)
  --verbose   Beginn und Ende jedes Downloads protokollieren
  --exit      die für diesen Benutzer laufende Kopie dieses Programms beenden;
              sie stellt ohne Nachfrage und ohne Speichern der Einstellungen das
              Hintergrundbild des Benutzers wieder her; Status 1, wenn keine
              Kopie läuft
  --refresh   die Kopie, die für diesen Benutzer läuft, erneuert die Bilder
              sofort, unabhängig von der Aktualisierungszeit; Status 1, wenn
              keine Kopie läuft
  --show      die Kopie, die für diesen Benutzer läuft, zeigt ihr Fenster;
              Status 1, wenn keine Kopie läuft
  --once      die Bilder einmal herunterladen, das Hintergrundbild setzen und
              beenden, ohne Fenster und Symbol (für Timer und Skripte); Status 0,
              wenn ein Hintergrundbild gesetzt wurde
  --check-webcams [INDEX,...]
              das Bild jeder Webcam abrufen (oder der angegebenen Zeilen, ab 0
              gezählt), ausgeben, was jede geliefert hat, und beenden; Status 0,
              wenn alle ein Bild geliefert haben
  --help      diese Hilfe zeigen und beenden
  --version   die Version zeigen und beenden
</translation>
    </message>
</context>
<context>
    <name>Desktops</name>
    <message>
        <source>GNOME&apos;s settings (GSettings)</source>
        <translation>GNOME-Einstellungen (GSettings)</translation>
    </message>
    <message>
        <source>Cinnamon&apos;s settings (GSettings)</source>
        <translation>Cinnamon-Einstellungen (GSettings)</translation>
    </message>
    <message>
        <source>MATE&apos;s settings (GSettings)</source>
        <translation>MATE-Einstellungen (GSettings)</translation>
    </message>
    <message>
        <source>the Plasma shell (D-Bus)</source>
        <translation>die Plasma-Shell (D-Bus)</translation>
    </message>
    <message>
        <source>XFCE&apos;s settings (xfconf)</source>
        <translation>XFCE-Einstellungen (xfconf)</translation>
    </message>
    <message>
        <source>pcmanfm-qt (LXQt)</source>
        <translation>pcmanfm-qt (LXQt)</translation>
    </message>
    <message>
        <source>pcmanfm (LXDE)</source>
        <translation>pcmanfm (LXDE)</translation>
    </message>
    <message>
        <source>swaymsg (sway)</source>
        <translation>swaymsg (sway)</translation>
    </message>
    <message>
        <source>the X11 root window</source>
        <translation>das X11-Wurzelfenster</translation>
    </message>
    <message>
        <source>X11 window managers such as Openbox, i3 or Fluxbox</source>
        <translation>X11-Fenstermanagern wie Openbox, i3 oder Fluxbox</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1 und %2</translation>
    </message>
</context>
<context>
    <name>Main</name>
    <message>
        <source>--check-webcams takes row numbers of the catalogue, from 0 to %1, separated by commas, not &quot;%2&quot;</source>
        <translation>--check-webcams erwartet Zeilennummern des Katalogs von 0 bis %1, durch Kommas getrennt, nicht „%2“</translation>
    </message>
    <message>
        <source>no display to run on (neither DISPLAY nor WAYLAND_DISPLAY is set)</source>
        <translation>keine Anzeige, auf der das Programm laufen kann (weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt)</translation>
    </message>
</context>
<context>
    <name>Program</name>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>whoever gave you Orvenda (for a Debian package, its maintainer, whom &quot;apt show orvenda&quot; names)</source>
        <translation>die Stelle, von der Sie Orvenda haben (bei einem Debian-Paket dessen Betreuer, den „apt show orvenda“ nennt)</translation>
    </message>
</context>
<context>
    <name>RefreshChoice</name>
    <message>
        <source>10sec</source>
        <translation>10s</translation>
    </message>
    <message>
        <source>Refresh every 10 seconds</source>
        <translation>Alle 10 Sekunden aktualisieren</translation>
    </message>
    <message>
        <source>1min</source>
        <translation>1min</translation>
    </message>
    <message>
        <source>Refresh every minute</source>
        <translation>Jede Minute aktualisieren</translation>
    </message>
    <message>
        <source>3min</source>
        <translation>3min</translation>
    </message>
    <message>
        <source>Refresh every 3 minutes</source>
        <translation>Alle 3 Minuten aktualisieren</translation>
    </message>
    <message>
        <source>10min</source>
        <translation>10min</translation>
    </message>
    <message>
        <source>Refresh every 10 minutes</source>
        <translation>Alle 10 Minuten aktualisieren</translation>
    </message>
</context>
<context>
    <name>RunningCopy</name>
    <message>
        <source>no running copy of Orvenda was found for this user</source>
        <translation>für diesen Benutzer läuft keine Kopie von Orvenda</translation>
    </message>
    <message>
        <source>the running copy at %1 did not answer</source>
        <translation>die laufende Kopie unter %1 hat nicht geantwortet</translation>
    </message>
    <message>
        <source>the running copy (process %1) ended without saving its settings</source>
        <translation>die laufende Kopie (Prozess %1) wurde beendet, ohne ihre Einstellungen zu speichern</translation>
    </message>
    <message>
        <source>the running copy at %1 did not take &quot;%2&quot;</source>
        <translation>die laufende Kopie unter %1 hat „%2“ nicht angenommen</translation>
    </message>
    <message>
        <source>the running copy (process %1) put the user&apos;s wallpaper back and ended without saving its settings</source>
        <translation>die laufende Kopie (Prozess %1) hat das Hintergrundbild des Benutzers wiederhergestellt und wurde beendet, ohne ihre Einstellungen zu speichern</translation>
    </message>
    <message>
        <source>the running copy (process %1) put the user&apos;s wallpaper back and is ending without saving its settings</source>
        <translation>die laufende Kopie (Prozess %1) hat das Hintergrundbild des Benutzers wiederhergestellt und wird beendet, ohne ihre Einstellungen zu speichern</translation>
    </message>
    <message>
        <source>the running copy (process %1) had noted no wallpaper of the user&apos;s, so there was nothing to put back and ended without saving its settings</source>
        <translation>die laufende Kopie (Prozess %1) hatte sich kein Hintergrundbild des Benutzers gemerkt, es gab also nichts wiederherzustellen; sie wurde beendet, ohne ihre Einstellungen zu speichern</translation>
    </message>
    <message>
        <source>the running copy (process %1) had noted no wallpaper of the user&apos;s, so there was nothing to put back and is ending without saving its settings</source>
        <translation>die laufende Kopie (Prozess %1) hatte sich kein Hintergrundbild des Benutzers gemerkt, es gab also nichts wiederherzustellen; sie wird beendet, ohne ihre Einstellungen zu speichern</translation>
    </message>
    <message>
        <source>the running copy (process %1) could not put the user&apos;s wallpaper back (its log says why) and ended without saving its settings</source>
        <translation>die laufende Kopie (Prozess %1) konnte das Hintergrundbild des Benutzers nicht wiederherstellen (ihr Protokoll nennt den Grund) und wurde beendet, ohne ihre Einstellungen zu speichern</translation>
    </message>
    <message>
        <source>the running copy (process %1) could not put the user&apos;s wallpaper back (its log says why) and is ending without saving its settings</source>
        <translation>die laufende Kopie (Prozess %1) konnte das Hintergrundbild des Benutzers nicht wiederherstellen (ihr Protokoll nennt den Grund) und wird beendet, ohne ihre Einstellungen zu speichern</translation>
    </message>
</context>
<context>
    <name>SlotToolTip</name>
    <message>
        <source>Picture by %1</source>
        <translation>Bild von %1</translation>
    </message>
    <message>
        <source>Downloaded %1</source>
        <translation>Heruntergeladen: %1</translation>
    </message>
    <message>
        <source>Not downloaded yet</source>
        <translation>Noch nicht heruntergeladen</translation>
    </message>
    <message>
        <source>The camera asked for a pause until %1</source>
        <translation>Die Kamera bittet um eine Pause bis %1 Uhr</translation>
    </message>
    <message>
        <source>Latest download failed: %1</source>
        <translation>Letzter Download fehlgeschlagen: %1</translation>
    </message>
</context>
<context>
    <name>StandIn</name>
    <message>
        <source>%1: for %2, %3</source>
        <extracomment>A stand-in&apos;s caption: the camera on screen, the slot&apos;s own camera, why it stands aside.</extracomment>
        <translation>%1: für %2, %3</translation>
    </message>
    <message>
        <source>no picture</source>
        <translation>kein Bild</translation>
    </message>
    <message>
        <source>night until %1</source>
        <translation>Nacht bis %1</translation>
    </message>
    <message>
        <source>night</source>
        <translation>Nacht</translation>
    </message>
    <message>
        <source>dark picture</source>
        <translation>dunkles Bild</translation>
    </message>
</context>
<context>
    <name>WallpaperError</name>
    <message>
        <source>your desktop</source>
        <translation>Ihrem Desktop</translation>
    </message>
    <message>
        <source>The desktop did not take the picture (%1).</source>
        <translation>Der Desktop hat das Bild nicht übernommen (%1).</translation>
    </message>
    <message>
        <source>Orvenda does not know how to set the wallpaper of %1 in a Wayland session.</source>
        <translation>Orvenda weiß nicht, wie es in einer Wayland-Sitzung das Hintergrundbild von %1 setzen kann.</translation>
    </message>
    <message>
        <source>Orvenda does not know how to set the wallpaper of %1.</source>
        <translation>Orvenda weiß nicht, wie es das Hintergrundbild von %1 setzen kann.</translation>
    </message>
    <message>
        <source>The desktop did not answer; it may still be starting.</source>
        <translation>Der Desktop hat nicht geantwortet; vielleicht startet er noch.</translation>
    </message>
    <message>
        <source>Orvenda cannot change the wallpaper.

%1

Orvenda sets the wallpaper on %2.

What you can do: on one of these desktops, wait until it has started, or log out and in again. Orvenda goes on renewing the pictures, tries again with every refresh and tells you again only if something changes. If your desktop should work, run &quot;orvenda --once --verbose&quot; in a terminal and report what it prints to %3.</source>
        <translation>Orvenda kann das Hintergrundbild nicht ändern.

%1

Orvenda setzt das Hintergrundbild unter %2.

Was Sie tun können: Warten Sie auf einem dieser Desktops, bis er gestartet ist, oder melden Sie sich ab und wieder an. Orvenda erneuert die Bilder weiter, versucht es bei jeder Aktualisierung erneut und meldet sich nur wieder, wenn sich etwas ändert. Wenn Ihr Desktop funktionieren sollte, führen Sie „orvenda --once --verbose“ in einem Terminal aus und melden Sie die Ausgabe an %3.</translation>
    </message>
</context>
<context>
    <name>WebLinks</name>
    <message>
        <source>The page could not be opened: no web browser was found. Its address is
%1</source>
        <translation>Die Seite konnte nicht geöffnet werden: Es wurde kein Webbrowser gefunden. Ihre Adresse lautet
%1</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;Orvenda %1&lt;/b&gt;&lt;/p&gt;&lt;p&gt;Live webcam pictures as your desktop wallpaper.&lt;/p&gt;&lt;p&gt;Licence: GPL-3.0-or-later&lt;/p&gt;&lt;p&gt;Data folder: %2&lt;/p&gt;&lt;p&gt;The webcam pictures belong to the operators of the webcams, who publish them; Orvenda only shows them.&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;Orvenda %1&lt;/b&gt;&lt;/p&gt;&lt;p&gt;Live-Bilder von Webcams als Hintergrundbild Ihres Desktops.&lt;/p&gt;&lt;p&gt;Lizenz: GPL-3.0-or-later&lt;/p&gt;&lt;p&gt;Datenordner: %2&lt;/p&gt;&lt;p&gt;Die Bilder der Webcams gehören deren Betreibern, die sie veröffentlichen; Orvenda zeigt sie nur an.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>About Orvenda</source>
        <translation>Über Orvenda</translation>
    </message>
</context>
<context>
    <name>WebcamMark</name>
    <message>
        <source>d MMM</source>
        <extracomment>The date in &quot;no picture since 12 Dec&quot;: a QDate format, day and short month.</extracomment>
        <translation>d. MMM</translation>
    </message>
    <message>
        <source>no picture since %1</source>
        <translation>kein Bild seit %1</translation>
    </message>
</context>
<context>
    <name>WindowErrors</name>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Orvenda cannot write its files: the disk is full.

%1

Free some space on the disk that holds %2 (where Orvenda keeps its pictures and settings). Orvenda goes on trying with every refresh.</source>
        <translation>Orvenda kann seine Dateien nicht schreiben: Der Datenträger ist voll.

%1

Geben Sie Platz auf dem Datenträger frei, auf dem %2 liegt (dort bewahrt Orvenda seine Bilder und Einstellungen auf). Orvenda versucht es bei jeder Aktualisierung erneut.</translation>
    </message>
    <message>
        <source>Orvenda may not write its files.

%1

Make sure your user may write there. Orvenda keeps its pictures and settings in %2; a folder you remove is made again at its next start. Orvenda goes on trying with every refresh.</source>
        <translation>Orvenda darf seine Dateien nicht schreiben.

%1

Sorgen Sie dafür, dass Ihr Benutzer dort schreiben darf. Orvenda bewahrt seine Bilder und Einstellungen in %2 auf; ein Ordner, den Sie entfernen, wird beim nächsten Start neu angelegt. Orvenda versucht es bei jeder Aktualisierung erneut.</translation>
    </message>
</context>
<context>
    <name>orvenda::OptionsWindow</name>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Number of pictures</source>
        <translation>Anzahl der Bilder</translation>
    </message>
    <message>
        <source>1 picture</source>
        <translation>1 Bild</translation>
    </message>
    <message>
        <source>%1 pictures</source>
        <translation>%1 Bilder</translation>
    </message>
    <message>
        <source>Refresh time</source>
        <translation>Aktualisierung</translation>
    </message>
    <message>
        <source>Run on startup</source>
        <translation>Autostart</translation>
    </message>
    <message>
        <source>Save data on
metered
connections</source>
        <translation>Daten sparen
bei getakteten
Verbindungen</translation>
    </message>
    <message>
        <source>Save data on metered connections</source>
        <translation>Daten sparen bei getakteten Verbindungen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>About Orvenda</source>
        <translation>Über Orvenda</translation>
    </message>
    <message>
        <source>Orvenda&apos;s home page</source>
        <translation>Website von Orvenda</translation>
    </message>
    <message>
        <source>Like Orvenda</source>
        <translation>Orvenda gefällt mir</translation>
    </message>
    <message>
        <source>Cameras in daylight</source>
        <translation>Kameras bei Tag</translation>
    </message>
</context>
<context>
    <name>orvenda::SingleInstance</name>
    <message>
        <source>A running copy of Orvenda does not answer at %1</source>
        <translation>Eine laufende Kopie von Orvenda antwortet nicht unter %1</translation>
    </message>
    <message>
        <source>Unable to listen at %1: %2</source>
        <translation>Kann nicht unter %1 lauschen: %2</translation>
    </message>
    <message>
        <source>Unable to write to %1</source>
        <translation>Kann nicht in %1 schreiben</translation>
    </message>
    <message>
        <source>Another copy of Orvenda holds %1 but does not answer</source>
        <translation>Eine andere Kopie von Orvenda hält %1, antwortet aber nicht</translation>
    </message>
</context>
<context>
    <name>orvenda::TrayIcon</name>
    <message>
        <source>Show</source>
        <translation>Anzeigen</translation>
    </message>
    <message>
        <source>Refresh now</source>
        <translation>Jetzt aktualisieren</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>%1: 1 picture, renewed at %2</source>
        <translation>%1: 1 Bild, erneuert um %2</translation>
    </message>
    <message>
        <source>%1: %2 pictures, renewed at %3</source>
        <translation>%1: %2 Bilder, erneuert um %3</translation>
    </message>
</context>
<context>
    <name>orvenda::WebcamMenus</name>
    <message>
        <source>Open camera page</source>
        <translation>Seite der Kamera öffnen</translation>
    </message>
    <message>
        <source>%1 (camera %2)</source>
        <translation>%1 (Kamera %2)</translation>
    </message>
</context>
<context>
    <name>orvenda::WindowBehaviour</name>
    <message>
        <source>Are you sure you want to exit the application?</source>
        <translation>Möchten Sie das Programm wirklich beenden?</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Bestätigen</translation>
    </message>
</context>
<context>
    <name>orvenda::WindowPreview</name>
    <message>
        <source>Category of picture %1: %2</source>
        <translation>Kategorie von Bild %1: %2</translation>
    </message>
    <message>
        <source>Next webcam for picture %1</source>
        <translation>Nächste Webcam für Bild %1</translation>
    </message>
    <message>
        <source>Previous webcam for picture %1</source>
        <translation>Vorherige Webcam für Bild %1</translation>
    </message>
    <message>
        <source>Picture %1: %2</source>
        <translation>Bild %1: %2</translation>
    </message>
</context>
</TS>
