<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it">
<context>
    <name>Category</name>
    <message>
        <source>All category</source>
        <translation>Tutte</translation>
    </message>
    <message>
        <source>Mountains</source>
        <translation>Montagne</translation>
    </message>
    <message>
        <source>Landscape</source>
        <translation>Paesaggi</translation>
    </message>
    <message>
        <source>Ocean</source>
        <translation>Oceano</translation>
    </message>
    <message>
        <source>Sea</source>
        <translation>Mare</translation>
    </message>
    <message>
        <source>Beach</source>
        <translation>Spiaggia</translation>
    </message>
    <message>
        <source>City</source>
        <translation>Città</translation>
    </message>
    <message>
        <source>Way</source>
        <translation>Strade</translation>
    </message>
    <message>
        <source>Tech</source>
        <translation>Tecnica</translation>
    </message>
    <message>
        <source>Lake</source>
        <translation>Lago</translation>
    </message>
    <message>
        <source>River</source>
        <translation>Fiume</translation>
    </message>
    <message>
        <source>Forest</source>
        <translation>Foresta</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Porto</translation>
    </message>
    <message>
        <source>Village</source>
        <translation>Paese</translation>
    </message>
    <message>
        <source>Castles</source>
        <translation>Castelli</translation>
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
        <translation>opzione sconosciuta «%1»</translation>
    </message>
    <message>
        <source>unexpected argument &quot;%1&quot;</source>
        <translation>argomento inatteso «%1»</translation>
    </message>
    <message>
        <source>%1 and %2 cannot be used together</source>
        <translation>%1 e %2 non possono essere usati insieme</translation>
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
        <translation>Uso: %1 [/hide] [--verbose] | --exit | --refresh | --show
     %1 --once [--verbose]
     %1 --check-webcams [INDEX,...]
Mostra le immagini in diretta delle webcam come sfondo del desktop.

  /hide       avvia nell&apos;area di notifica senza mostrare la finestra
              (solo come primo argomento)
  --verbose   registra l&apos;inizio e la fine di ogni download
  --exit      chiude la copia di questo programma in esecuzione per l&apos;utente:
              ripristina lo sfondo dell&apos;utente senza chiedere e senza salvare
              le impostazioni; esce con 1 se nessuna copia è in esecuzione
  --refresh   la copia in esecuzione per l&apos;utente rinnova subito le immagini,
              qualunque sia l&apos;intervallo di aggiornamento; esce con 1 se
              nessuna copia è in esecuzione
  --show      la copia in esecuzione per l&apos;utente mostra la sua finestra; esce
              con 1 se nessuna copia è in esecuzione
  --once      scarica le immagini una volta, imposta lo sfondo ed esce, senza
              finestra né icona (per timer e script); stato 0 se è stato
              impostato uno sfondo
  --check-webcams [INDEX,...]
              scarica l&apos;immagine di ogni webcam (o delle righe indicate,
              contate da 0), stampa che cosa ha dato ciascuna ed esce; stato 0
              se tutte hanno dato un&apos;immagine
  --help      mostra questo aiuto ed esce
  --version   mostra la versione ed esce
</translation>
    </message>
</context>
<context>
    <name>Desktops</name>
    <message>
        <source>GNOME&apos;s settings (GSettings)</source>
        <translation>le impostazioni di GNOME (GSettings)</translation>
    </message>
    <message>
        <source>Cinnamon&apos;s settings (GSettings)</source>
        <translation>le impostazioni di Cinnamon (GSettings)</translation>
    </message>
    <message>
        <source>MATE&apos;s settings (GSettings)</source>
        <translation>le impostazioni di MATE (GSettings)</translation>
    </message>
    <message>
        <source>the Plasma shell (D-Bus)</source>
        <translation>la shell di Plasma (D-Bus)</translation>
    </message>
    <message>
        <source>XFCE&apos;s settings (xfconf)</source>
        <translation>le impostazioni di XFCE (xfconf)</translation>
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
        <translation>la finestra radice di X11</translation>
    </message>
    <message>
        <source>X11 window managers such as Openbox, i3 or Fluxbox</source>
        <translation>i window manager X11 come Openbox, i3 o Fluxbox</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1 e %2</translation>
    </message>
</context>
<context>
    <name>Main</name>
    <message>
        <source>--check-webcams takes row numbers of the catalogue, from 0 to %1, separated by commas, not &quot;%2&quot;</source>
        <translation>--check-webcams vuole numeri di riga del catalogo, da 0 a %1, separati da virgole, non «%2»</translation>
    </message>
    <message>
        <source>no display to run on (neither DISPLAY nor WAYLAND_DISPLAY is set)</source>
        <translation>nessuno schermo su cui funzionare (né DISPLAY né WAYLAND_DISPLAY è impostata)</translation>
    </message>
</context>
<context>
    <name>Program</name>
    <message>
        <source>Error</source>
        <translation>Errore</translation>
    </message>
    <message>
        <source>whoever gave you Orvenda (for a Debian package, its maintainer, whom &quot;apt show orvenda&quot; names)</source>
        <translation>chi ti ha fornito Orvenda (per un pacchetto Debian, il suo manutentore, indicato da «apt show orvenda»)</translation>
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
        <translation>Aggiorna ogni 10 secondi</translation>
    </message>
    <message>
        <source>1min</source>
        <translation>1min</translation>
    </message>
    <message>
        <source>Refresh every minute</source>
        <translation>Aggiorna ogni minuto</translation>
    </message>
    <message>
        <source>3min</source>
        <translation>3min</translation>
    </message>
    <message>
        <source>Refresh every 3 minutes</source>
        <translation>Aggiorna ogni 3 minuti</translation>
    </message>
    <message>
        <source>10min</source>
        <translation>10min</translation>
    </message>
    <message>
        <source>Refresh every 10 minutes</source>
        <translation>Aggiorna ogni 10 minuti</translation>
    </message>
</context>
<context>
    <name>RunningCopy</name>
    <message>
        <source>no running copy of Orvenda was found for this user</source>
        <translation>nessuna copia di Orvenda è in esecuzione per questo utente</translation>
    </message>
    <message>
        <source>the running copy at %1 did not answer</source>
        <translation>la copia in esecuzione su %1 non ha risposto</translation>
    </message>
    <message>
        <source>the running copy (process %1) ended without saving its settings</source>
        <translation>la copia in esecuzione (processo %1) è terminata senza salvare le impostazioni</translation>
    </message>
    <message>
        <source>the running copy at %1 did not take &quot;%2&quot;</source>
        <translation>la copia in esecuzione su %1 non ha accettato «%2»</translation>
    </message>
    <message>
        <source>the running copy (process %1) put the user&apos;s wallpaper back and ended without saving its settings</source>
        <translation>la copia in esecuzione (processo %1) ha rimesso lo sfondo dell&apos;utente ed è terminata senza salvare le impostazioni</translation>
    </message>
    <message>
        <source>the running copy (process %1) put the user&apos;s wallpaper back and is ending without saving its settings</source>
        <translation>la copia in esecuzione (processo %1) ha rimesso lo sfondo dell&apos;utente e sta terminando senza salvare le impostazioni</translation>
    </message>
    <message>
        <source>the running copy (process %1) had noted no wallpaper of the user&apos;s, so there was nothing to put back and ended without saving its settings</source>
        <translation>la copia in esecuzione (processo %1) non aveva annotato alcuno sfondo dell&apos;utente, quindi non c&apos;era nulla da rimettere; è terminata senza salvare le impostazioni</translation>
    </message>
    <message>
        <source>the running copy (process %1) had noted no wallpaper of the user&apos;s, so there was nothing to put back and is ending without saving its settings</source>
        <translation>la copia in esecuzione (processo %1) non aveva annotato alcuno sfondo dell&apos;utente, quindi non c&apos;era nulla da rimettere; sta terminando senza salvare le impostazioni</translation>
    </message>
    <message>
        <source>the running copy (process %1) could not put the user&apos;s wallpaper back (its log says why) and ended without saving its settings</source>
        <translation>la copia in esecuzione (processo %1) non è riuscita a rimettere lo sfondo dell&apos;utente (il suo registro spiega perché) ed è terminata senza salvare le impostazioni</translation>
    </message>
    <message>
        <source>the running copy (process %1) could not put the user&apos;s wallpaper back (its log says why) and is ending without saving its settings</source>
        <translation>la copia in esecuzione (processo %1) non è riuscita a rimettere lo sfondo dell&apos;utente (il suo registro spiega perché) e sta terminando senza salvare le impostazioni</translation>
    </message>
</context>
<context>
    <name>SlotToolTip</name>
    <message>
        <source>Picture by %1</source>
        <translation>Immagine di %1</translation>
    </message>
    <message>
        <source>Downloaded %1</source>
        <translation>Scaricata: %1</translation>
    </message>
    <message>
        <source>Not downloaded yet</source>
        <translation>Non ancora scaricata</translation>
    </message>
    <message>
        <source>The camera asked for a pause until %1</source>
        <translation>La webcam ha chiesto una pausa fino alle %1</translation>
    </message>
    <message>
        <source>Latest download failed: %1</source>
        <translation>Ultimo download non riuscito: %1</translation>
    </message>
</context>
<context>
    <name>StandIn</name>
    <message>
        <source>%1: for %2, %3</source>
        <extracomment>A stand-in&apos;s caption: the camera on screen, the slot&apos;s own camera, why it stands aside.</extracomment>
        <translation>%1: per %2, %3</translation>
    </message>
    <message>
        <source>no picture</source>
        <translation>nessuna immagine</translation>
    </message>
    <message>
        <source>night until %1</source>
        <translation>notte fino alle %1</translation>
    </message>
    <message>
        <source>night</source>
        <translation>notte</translation>
    </message>
    <message>
        <source>dark picture</source>
        <translation>immagine scura</translation>
    </message>
</context>
<context>
    <name>WallpaperError</name>
    <message>
        <source>your desktop</source>
        <translation>il tuo desktop</translation>
    </message>
    <message>
        <source>The desktop did not take the picture (%1).</source>
        <translation>Il desktop non ha accettato l&apos;immagine (%1).</translation>
    </message>
    <message>
        <source>Orvenda does not know how to set the wallpaper of %1 in a Wayland session.</source>
        <translation>Orvenda non sa come impostare lo sfondo di %1 in una sessione Wayland.</translation>
    </message>
    <message>
        <source>Orvenda does not know how to set the wallpaper of %1.</source>
        <translation>Orvenda non sa come impostare lo sfondo di %1.</translation>
    </message>
    <message>
        <source>The desktop did not answer; it may still be starting.</source>
        <translation>Il desktop non ha risposto; forse si sta ancora avviando.</translation>
    </message>
    <message>
        <source>Orvenda cannot change the wallpaper.

%1

Orvenda sets the wallpaper on %2.

What you can do: on one of these desktops, wait until it has started, or log out and in again. Orvenda goes on renewing the pictures, tries again with every refresh and tells you again only if something changes. If your desktop should work, run &quot;orvenda --once --verbose&quot; in a terminal and report what it prints to %3.</source>
        <translation>Orvenda non riesce a cambiare lo sfondo.

%1

Orvenda imposta lo sfondo su %2.

Cosa puoi fare: su uno di questi desktop, attendi che abbia finito di avviarsi, oppure esci e rientra nella sessione. Orvenda continua a rinnovare le immagini, riprova a ogni aggiornamento e ti avvisa di nuovo solo se qualcosa cambia. Se il tuo desktop dovrebbe funzionare, esegui «orvenda --once --verbose» in un terminale e segnala ciò che stampa a %3.</translation>
    </message>
</context>
<context>
    <name>WebLinks</name>
    <message>
        <source>The page could not be opened: no web browser was found. Its address is
%1</source>
        <translation>Impossibile aprire la pagina: non è stato trovato nessun browser web. Il suo indirizzo è
%1</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;Orvenda %1&lt;/b&gt;&lt;/p&gt;&lt;p&gt;Live webcam pictures as your desktop wallpaper.&lt;/p&gt;&lt;p&gt;Licence: GPL-3.0-or-later&lt;/p&gt;&lt;p&gt;Data folder: %2&lt;/p&gt;&lt;p&gt;The webcam pictures belong to the operators of the webcams, who publish them; Orvenda only shows them.&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;Orvenda %1&lt;/b&gt;&lt;/p&gt;&lt;p&gt;Immagini in diretta delle webcam come sfondo del desktop.&lt;/p&gt;&lt;p&gt;Licenza: GPL-3.0-or-later&lt;/p&gt;&lt;p&gt;Cartella dei dati: %2&lt;/p&gt;&lt;p&gt;Le immagini delle webcam appartengono ai gestori delle webcam, che le pubblicano; Orvenda si limita a mostrarle.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>About Orvenda</source>
        <translation>Informazioni su Orvenda</translation>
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
        <translation>nessuna immagine dal %1</translation>
    </message>
</context>
<context>
    <name>WindowErrors</name>
    <message>
        <source>Error</source>
        <translation>Errore</translation>
    </message>
    <message>
        <source>Orvenda cannot write its files: the disk is full.

%1

Free some space on the disk that holds %2 (where Orvenda keeps its pictures and settings). Orvenda goes on trying with every refresh.</source>
        <translation>Orvenda non riesce a scrivere i suoi file: il disco è pieno.

%1

Libera un po&apos; di spazio sul disco che contiene %2 (dove Orvenda tiene le sue immagini e impostazioni). Orvenda riprova a ogni aggiornamento.</translation>
    </message>
    <message>
        <source>Orvenda may not write its files.

%1

Make sure your user may write there. Orvenda keeps its pictures and settings in %2; a folder you remove is made again at its next start. Orvenda goes on trying with every refresh.</source>
        <translation>Orvenda non ha il permesso di scrivere i suoi file.

%1

Assicurati che il tuo utente possa scrivere lì. Orvenda tiene le sue immagini e impostazioni in %2; una cartella rimossa viene ricreata al prossimo avvio. Orvenda riprova a ogni aggiornamento.</translation>
    </message>
</context>
<context>
    <name>orvenda::OptionsWindow</name>
    <message>
        <source>Options</source>
        <translation>Opzioni</translation>
    </message>
    <message>
        <source>Number of pictures</source>
        <translation>Quante immagini</translation>
    </message>
    <message>
        <source>1 picture</source>
        <translation>1 immagine</translation>
    </message>
    <message>
        <source>%1 pictures</source>
        <translation>%1 immagini</translation>
    </message>
    <message>
        <source>Refresh time</source>
        <translation>Aggiornamento</translation>
    </message>
    <message>
        <source>Run on startup</source>
        <translation>Avvio automatico</translation>
    </message>
    <message>
        <source>Save data on
metered
connections</source>
        <translation>Risparmia dati
su connessioni
a consumo</translation>
    </message>
    <message>
        <source>Save data on metered connections</source>
        <translation>Risparmia dati su connessioni a consumo</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>About Orvenda</source>
        <translation>Informazioni su Orvenda</translation>
    </message>
    <message>
        <source>Orvenda&apos;s home page</source>
        <translation>Sito web di Orvenda</translation>
    </message>
    <message>
        <source>Like Orvenda</source>
        <translation>Mi piace Orvenda</translation>
    </message>
    <message>
        <source>Cameras in daylight</source>
        <translation>Webcam di giorno</translation>
    </message>
</context>
<context>
    <name>orvenda::SingleInstance</name>
    <message>
        <source>A running copy of Orvenda does not answer at %1</source>
        <translation>Una copia di Orvenda in esecuzione non risponde su %1</translation>
    </message>
    <message>
        <source>Unable to listen at %1: %2</source>
        <translation>Impossibile restare in ascolto su %1: %2</translation>
    </message>
    <message>
        <source>Unable to write to %1</source>
        <translation>Impossibile scrivere in %1</translation>
    </message>
    <message>
        <source>Another copy of Orvenda holds %1 but does not answer</source>
        <translation>Un&apos;altra copia di Orvenda tiene occupato %1 ma non risponde</translation>
    </message>
</context>
<context>
    <name>orvenda::TrayIcon</name>
    <message>
        <source>Show</source>
        <translation>Mostra</translation>
    </message>
    <message>
        <source>Refresh now</source>
        <translation>Aggiorna ora</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Informazioni</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Chiudi</translation>
    </message>
    <message>
        <source>%1: 1 picture, renewed at %2</source>
        <translation>%1: 1 immagine, rinnovata alle %2</translation>
    </message>
    <message>
        <source>%1: %2 pictures, renewed at %3</source>
        <translation>%1: %2 immagini, rinnovate alle %3</translation>
    </message>
</context>
<context>
    <name>orvenda::WebcamMenus</name>
    <message>
        <source>Open camera page</source>
        <translation>Apri la pagina della webcam</translation>
    </message>
    <message>
        <source>%1 (camera %2)</source>
        <translation>%1 (webcam %2)</translation>
    </message>
</context>
<context>
    <name>orvenda::WindowBehaviour</name>
    <message>
        <source>Are you sure you want to exit the application?</source>
        <translation>Vuoi davvero uscire dall&apos;applicazione?</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Conferma</translation>
    </message>
</context>
<context>
    <name>orvenda::WindowPreview</name>
    <message>
        <source>Category of picture %1: %2</source>
        <translation>Categoria dell&apos;immagine %1: %2</translation>
    </message>
    <message>
        <source>Next webcam for picture %1</source>
        <translation>Webcam successiva per l&apos;immagine %1</translation>
    </message>
    <message>
        <source>Previous webcam for picture %1</source>
        <translation>Webcam precedente per l&apos;immagine %1</translation>
    </message>
    <message>
        <source>Picture %1: %2</source>
        <translation>Immagine %1: %2</translation>
    </message>
</context>
</TS>
