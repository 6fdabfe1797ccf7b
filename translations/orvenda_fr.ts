<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>Category</name>
    <message>
        <source>All category</source>
        <translation>Toutes</translation>
    </message>
    <message>
        <source>Mountains</source>
        <translation>Montagnes</translation>
    </message>
    <message>
        <source>Landscape</source>
        <translation>Paysages</translation>
    </message>
    <message>
        <source>Ocean</source>
        <translation>Océan</translation>
    </message>
    <message>
        <source>Sea</source>
        <translation>Mer</translation>
    </message>
    <message>
        <source>Beach</source>
        <translation>Plage</translation>
    </message>
    <message>
        <source>City</source>
        <translation>Ville</translation>
    </message>
    <message>
        <source>Way</source>
        <translation>Routes</translation>
    </message>
    <message>
        <source>Tech</source>
        <translation>Technique</translation>
    </message>
    <message>
        <source>Lake</source>
        <translation>Lac</translation>
    </message>
    <message>
        <source>River</source>
        <translation>Rivière</translation>
    </message>
    <message>
        <source>Forest</source>
        <translation>Forêt</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Village</source>
        <translation>Village</translation>
    </message>
    <message>
        <source>Castles</source>
        <translation>Châteaux</translation>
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
        <translation>option inconnue « %1 »</translation>
    </message>
    <message>
        <source>unexpected argument &quot;%1&quot;</source>
        <translation>argument inattendu « %1 »</translation>
    </message>
    <message>
        <source>%1 and %2 cannot be used together</source>
        <translation>%1 et %2 ne peuvent pas être utilisés ensemble</translation>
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
        <translation>Usage : %1 [/hide] [--verbose] | --exit | --refresh | --show
        %1 --once [--verbose]
        %1 --check-webcams [INDEX,...]
Affiche en fond d&apos;écran les images en direct de webcams.

  /hide       démarrer dans la zone de notification sans afficher la fenêtre
              (seulement en premier argument)
  --verbose   journaliser le début et la fin de chaque téléchargement
  --exit      arrêter la copie de ce programme lancée pour cet utilisateur :
              elle remet son fond d&apos;écran sans rien demander et sans enregistrer
              les réglages ; code 1 si aucune copie ne tourne
  --refresh   la copie lancée pour cet utilisateur renouvelle les images tout
              de suite, quel que soit l&apos;intervalle d&apos;actualisation ; code 1 si
              aucune copie ne tourne
  --show      la copie lancée pour cet utilisateur affiche sa fenêtre ; code 1
              si aucune copie ne tourne
  --once      télécharger les images une fois, poser le fond d&apos;écran et quitter,
              sans fenêtre ni icône (pour les minuteries et les scripts) ;
              code 0 si un fond d&apos;écran a été posé
  --check-webcams [INDEX,...]
              récupérer l&apos;image de chaque webcam (ou des lignes indiquées,
              comptées à partir de 0), afficher ce que chacune a donné et
              quitter ; code 0 si toutes ont donné une image
  --help      afficher cette aide et quitter
  --version   afficher la version et quitter
</translation>
    </message>
</context>
<context>
    <name>Desktops</name>
    <message>
        <source>GNOME&apos;s settings (GSettings)</source>
        <translation>les réglages de GNOME (GSettings)</translation>
    </message>
    <message>
        <source>Cinnamon&apos;s settings (GSettings)</source>
        <translation>les réglages de Cinnamon (GSettings)</translation>
    </message>
    <message>
        <source>MATE&apos;s settings (GSettings)</source>
        <translation>les réglages de MATE (GSettings)</translation>
    </message>
    <message>
        <source>the Plasma shell (D-Bus)</source>
        <translation>le shell Plasma (D-Bus)</translation>
    </message>
    <message>
        <source>XFCE&apos;s settings (xfconf)</source>
        <translation>les réglages de XFCE (xfconf)</translation>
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
        <translation>la fenêtre racine X11</translation>
    </message>
    <message>
        <source>X11 window managers such as Openbox, i3 or Fluxbox</source>
        <translation>les gestionnaires de fenêtres X11 comme Openbox, i3 ou Fluxbox</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1 et %2</translation>
    </message>
</context>
<context>
    <name>Main</name>
    <message>
        <source>--check-webcams takes row numbers of the catalogue, from 0 to %1, separated by commas, not &quot;%2&quot;</source>
        <translation>--check-webcams attend des numéros de ligne du catalogue, de 0 à %1, séparés par des virgules, et non « %2 »</translation>
    </message>
    <message>
        <source>no display to run on (neither DISPLAY nor WAYLAND_DISPLAY is set)</source>
        <translation>aucun écran sur lequel s&apos;afficher (ni DISPLAY ni WAYLAND_DISPLAY n&apos;est défini)</translation>
    </message>
</context>
<context>
    <name>Program</name>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>whoever gave you Orvenda (for a Debian package, its maintainer, whom &quot;apt show orvenda&quot; names)</source>
        <translation>qui vous a fourni Orvenda (pour un paquet Debian, son responsable, que « apt show orvenda » indique)</translation>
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
        <translation>Actualiser toutes les 10 secondes</translation>
    </message>
    <message>
        <source>1min</source>
        <translation>1min</translation>
    </message>
    <message>
        <source>Refresh every minute</source>
        <translation>Actualiser chaque minute</translation>
    </message>
    <message>
        <source>3min</source>
        <translation>3min</translation>
    </message>
    <message>
        <source>Refresh every 3 minutes</source>
        <translation>Actualiser toutes les 3 minutes</translation>
    </message>
    <message>
        <source>10min</source>
        <translation>10min</translation>
    </message>
    <message>
        <source>Refresh every 10 minutes</source>
        <translation>Actualiser toutes les 10 minutes</translation>
    </message>
</context>
<context>
    <name>RunningCopy</name>
    <message>
        <source>no running copy of Orvenda was found for this user</source>
        <translation>aucune copie d&apos;Orvenda ne tourne pour cet utilisateur</translation>
    </message>
    <message>
        <source>the running copy at %1 did not answer</source>
        <translation>la copie en cours à l&apos;adresse %1 n&apos;a pas répondu</translation>
    </message>
    <message>
        <source>the running copy (process %1) ended without saving its settings</source>
        <translation>la copie en cours (processus %1) s&apos;est arrêtée sans enregistrer ses réglages</translation>
    </message>
    <message>
        <source>the running copy at %1 did not take &quot;%2&quot;</source>
        <translation>la copie en cours à l&apos;adresse %1 n&apos;a pas accepté « %2 »</translation>
    </message>
    <message>
        <source>the running copy (process %1) put the user&apos;s wallpaper back and ended without saving its settings</source>
        <translation>la copie en cours (processus %1) a remis le fond d&apos;écran de l&apos;utilisateur et s&apos;est arrêtée sans enregistrer ses réglages</translation>
    </message>
    <message>
        <source>the running copy (process %1) put the user&apos;s wallpaper back and is ending without saving its settings</source>
        <translation>la copie en cours (processus %1) a remis le fond d&apos;écran de l&apos;utilisateur et s&apos;arrête sans enregistrer ses réglages</translation>
    </message>
    <message>
        <source>the running copy (process %1) had noted no wallpaper of the user&apos;s, so there was nothing to put back and ended without saving its settings</source>
        <translation>la copie en cours (processus %1) n&apos;avait noté aucun fond d&apos;écran de l&apos;utilisateur, il n&apos;y avait donc rien à remettre ; elle s&apos;est arrêtée sans enregistrer ses réglages</translation>
    </message>
    <message>
        <source>the running copy (process %1) had noted no wallpaper of the user&apos;s, so there was nothing to put back and is ending without saving its settings</source>
        <translation>la copie en cours (processus %1) n&apos;avait noté aucun fond d&apos;écran de l&apos;utilisateur, il n&apos;y avait donc rien à remettre ; elle s&apos;arrête sans enregistrer ses réglages</translation>
    </message>
    <message>
        <source>the running copy (process %1) could not put the user&apos;s wallpaper back (its log says why) and ended without saving its settings</source>
        <translation>la copie en cours (processus %1) n&apos;a pas pu remettre le fond d&apos;écran de l&apos;utilisateur (son journal dit pourquoi) et s&apos;est arrêtée sans enregistrer ses réglages</translation>
    </message>
    <message>
        <source>the running copy (process %1) could not put the user&apos;s wallpaper back (its log says why) and is ending without saving its settings</source>
        <translation>la copie en cours (processus %1) n&apos;a pas pu remettre le fond d&apos;écran de l&apos;utilisateur (son journal dit pourquoi) et s&apos;arrête sans enregistrer ses réglages</translation>
    </message>
</context>
<context>
    <name>SlotToolTip</name>
    <message>
        <source>Picture by %1</source>
        <translation>Image : %1</translation>
    </message>
    <message>
        <source>Downloaded %1</source>
        <translation>Téléchargée : %1</translation>
    </message>
    <message>
        <source>Not downloaded yet</source>
        <translation>Pas encore téléchargée</translation>
    </message>
    <message>
        <source>The camera asked for a pause until %1</source>
        <translation>La caméra a demandé une pause jusqu&apos;à %1</translation>
    </message>
    <message>
        <source>Latest download failed: %1</source>
        <translation>Échec du dernier téléchargement : %1</translation>
    </message>
</context>
<context>
    <name>StandIn</name>
    <message>
        <source>%1: for %2, %3</source>
        <extracomment>A stand-in&apos;s caption: the camera on screen, the slot&apos;s own camera, why it stands aside.</extracomment>
        <translation>%1 : pour %2, %3</translation>
    </message>
    <message>
        <source>no picture</source>
        <translation>pas d’image</translation>
    </message>
    <message>
        <source>night until %1</source>
        <translation>nuit jusqu’à %1</translation>
    </message>
    <message>
        <source>night</source>
        <translation>nuit</translation>
    </message>
    <message>
        <source>dark picture</source>
        <translation>image sombre</translation>
    </message>
</context>
<context>
    <name>WallpaperError</name>
    <message>
        <source>your desktop</source>
        <translation>votre bureau</translation>
    </message>
    <message>
        <source>The desktop did not take the picture (%1).</source>
        <translation>Le bureau n&apos;a pas pris l&apos;image (%1).</translation>
    </message>
    <message>
        <source>Orvenda does not know how to set the wallpaper of %1 in a Wayland session.</source>
        <translation>Orvenda ne sait pas poser le fond d&apos;écran de %1 dans une session Wayland.</translation>
    </message>
    <message>
        <source>Orvenda does not know how to set the wallpaper of %1.</source>
        <translation>Orvenda ne sait pas poser le fond d&apos;écran de %1.</translation>
    </message>
    <message>
        <source>The desktop did not answer; it may still be starting.</source>
        <translation>Le bureau n&apos;a pas répondu ; il est peut-être encore en train de démarrer.</translation>
    </message>
    <message>
        <source>Orvenda cannot change the wallpaper.

%1

Orvenda sets the wallpaper on %2.

What you can do: on one of these desktops, wait until it has started, or log out and in again. Orvenda goes on renewing the pictures, tries again with every refresh and tells you again only if something changes. If your desktop should work, run &quot;orvenda --once --verbose&quot; in a terminal and report what it prints to %3.</source>
        <translation>Orvenda ne peut pas changer le fond d&apos;écran.

%1

Orvenda pose le fond d&apos;écran sous %2.

Ce que vous pouvez faire : sur l&apos;un de ces bureaux, attendez qu&apos;il ait fini de démarrer, ou déconnectez-vous puis reconnectez-vous. Orvenda continue de renouveler les images, réessaie à chaque actualisation et ne vous prévient à nouveau que si quelque chose change. Si votre bureau devrait fonctionner, lancez « orvenda --once --verbose » dans un terminal et signalez ce qu&apos;il affiche à %3.</translation>
    </message>
</context>
<context>
    <name>WebLinks</name>
    <message>
        <source>The page could not be opened: no web browser was found. Its address is
%1</source>
        <translation>La page n&apos;a pas pu être ouverte : aucun navigateur web n&apos;a été trouvé. Son adresse est
%1</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;Orvenda %1&lt;/b&gt;&lt;/p&gt;&lt;p&gt;Live webcam pictures as your desktop wallpaper.&lt;/p&gt;&lt;p&gt;Licence: GPL-3.0-or-later&lt;/p&gt;&lt;p&gt;Data folder: %2&lt;/p&gt;&lt;p&gt;The webcam pictures belong to the operators of the webcams, who publish them; Orvenda only shows them.&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;Orvenda %1&lt;/b&gt;&lt;/p&gt;&lt;p&gt;Les images en direct de webcams en fond d&apos;écran.&lt;/p&gt;&lt;p&gt;Licence : GPL-3.0-or-later&lt;/p&gt;&lt;p&gt;Dossier des données : %2&lt;/p&gt;&lt;p&gt;Les images des webcams appartiennent à ceux qui exploitent les webcams et les publient ; Orvenda ne fait que les afficher.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>About Orvenda</source>
        <translation>À propos d&apos;Orvenda</translation>
    </message>
</context>
<context>
    <name>WebcamMark</name>
    <message>
        <source>d MMM</source>
        <extracomment>The date in &quot;no picture since 12 Dec&quot;: a QDate format, day and short month.</extracomment>
        <translation>d MMM</translation>
    </message>
    <message>
        <source>no picture since %1</source>
        <translation>aucune image depuis le %1</translation>
    </message>
</context>
<context>
    <name>WindowErrors</name>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>Orvenda cannot write its files: the disk is full.

%1

Free some space on the disk that holds %2 (where Orvenda keeps its pictures and settings). Orvenda goes on trying with every refresh.</source>
        <translation>Orvenda ne peut pas écrire ses fichiers : le disque est plein.

%1

Libérez de la place sur le disque qui contient %2 (où Orvenda garde ses images et ses réglages). Orvenda réessaie à chaque actualisation.</translation>
    </message>
    <message>
        <source>Orvenda may not write its files.

%1

Make sure your user may write there. Orvenda keeps its pictures and settings in %2; a folder you remove is made again at its next start. Orvenda goes on trying with every refresh.</source>
        <translation>Orvenda n&apos;a pas le droit d&apos;écrire ses fichiers.

%1

Vérifiez que votre utilisateur a le droit d&apos;y écrire. Orvenda garde ses images et ses réglages dans %2 ; un dossier supprimé est recréé au démarrage suivant. Orvenda réessaie à chaque actualisation.</translation>
    </message>
</context>
<context>
    <name>orvenda::OptionsWindow</name>
    <message>
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Number of pictures</source>
        <translation>Nombre d&apos;images</translation>
    </message>
    <message>
        <source>1 picture</source>
        <translation>1 image</translation>
    </message>
    <message>
        <source>%1 pictures</source>
        <translation>%1 images</translation>
    </message>
    <message>
        <source>Refresh time</source>
        <translation>Actualisation</translation>
    </message>
    <message>
        <source>Run on startup</source>
        <translation>Au démarrage</translation>
    </message>
    <message>
        <source>Save data on
metered
connections</source>
        <translation>Économiser les
données sur
réseau limité</translation>
    </message>
    <message>
        <source>Save data on metered connections</source>
        <translation>Économiser les données sur un réseau limité</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>About Orvenda</source>
        <translation>À propos d&apos;Orvenda</translation>
    </message>
    <message>
        <source>Orvenda&apos;s home page</source>
        <translation>Site web d&apos;Orvenda</translation>
    </message>
    <message>
        <source>Like Orvenda</source>
        <translation>J&apos;aime Orvenda</translation>
    </message>
    <message>
        <source>Cameras in daylight</source>
        <translation>Caméras de jour</translation>
    </message>
</context>
<context>
    <name>orvenda::SingleInstance</name>
    <message>
        <source>A running copy of Orvenda does not answer at %1</source>
        <translation>Une copie d&apos;Orvenda en cours ne répond pas à l&apos;adresse %1</translation>
    </message>
    <message>
        <source>Unable to listen at %1: %2</source>
        <translation>Impossible d&apos;écouter à l&apos;adresse %1 : %2</translation>
    </message>
    <message>
        <source>Unable to write to %1</source>
        <translation>Impossible d&apos;écrire dans %1</translation>
    </message>
    <message>
        <source>Another copy of Orvenda holds %1 but does not answer</source>
        <translation>Une autre copie d&apos;Orvenda détient %1 mais ne répond pas</translation>
    </message>
</context>
<context>
    <name>orvenda::TrayIcon</name>
    <message>
        <source>Show</source>
        <translation>Afficher</translation>
    </message>
    <message>
        <source>Refresh now</source>
        <translation>Actualiser maintenant</translation>
    </message>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>%1: 1 picture, renewed at %2</source>
        <translation>%1 : 1 image, renouvelée à %2</translation>
    </message>
    <message>
        <source>%1: %2 pictures, renewed at %3</source>
        <translation>%1 : %2 images, renouvelées à %3</translation>
    </message>
</context>
<context>
    <name>orvenda::WebcamMenus</name>
    <message>
        <source>Open camera page</source>
        <translation>Ouvrir la page de la caméra</translation>
    </message>
    <message>
        <source>%1 (camera %2)</source>
        <translation>%1 (caméra %2)</translation>
    </message>
</context>
<context>
    <name>orvenda::WindowBehaviour</name>
    <message>
        <source>Are you sure you want to exit the application?</source>
        <translation>Voulez-vous vraiment quitter l&apos;application ?</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Confirmer</translation>
    </message>
</context>
<context>
    <name>orvenda::WindowPreview</name>
    <message>
        <source>Category of picture %1: %2</source>
        <translation>Catégorie de l&apos;image %1 : %2</translation>
    </message>
    <message>
        <source>Next webcam for picture %1</source>
        <translation>Webcam suivante pour l&apos;image %1</translation>
    </message>
    <message>
        <source>Previous webcam for picture %1</source>
        <translation>Webcam précédente pour l&apos;image %1</translation>
    </message>
    <message>
        <source>Picture %1: %2</source>
        <translation>Image %1 : %2</translation>
    </message>
</context>
</TS>
