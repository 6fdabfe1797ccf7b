<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>Category</name>
    <message>
        <source>All category</source>
        <translation>Todas</translation>
    </message>
    <message>
        <source>Mountains</source>
        <translation>Montañas</translation>
    </message>
    <message>
        <source>Landscape</source>
        <translation>Paisajes</translation>
    </message>
    <message>
        <source>Ocean</source>
        <translation>Océano</translation>
    </message>
    <message>
        <source>Sea</source>
        <translation>Mar</translation>
    </message>
    <message>
        <source>Beach</source>
        <translation>Playa</translation>
    </message>
    <message>
        <source>City</source>
        <translation>Ciudad</translation>
    </message>
    <message>
        <source>Way</source>
        <translation>Carreteras</translation>
    </message>
    <message>
        <source>Tech</source>
        <translation>Tecnología</translation>
    </message>
    <message>
        <source>Lake</source>
        <translation>Lago</translation>
    </message>
    <message>
        <source>River</source>
        <translation>Río</translation>
    </message>
    <message>
        <source>Forest</source>
        <translation>Bosque</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Puerto</translation>
    </message>
    <message>
        <source>Village</source>
        <translation>Pueblo</translation>
    </message>
    <message>
        <source>Castles</source>
        <translation>Castillos</translation>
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
        <translation>opción desconocida «%1»</translation>
    </message>
    <message>
        <source>unexpected argument &quot;%1&quot;</source>
        <translation>argumento inesperado «%1»</translation>
    </message>
    <message>
        <source>%1 and %2 cannot be used together</source>
        <translation>%1 y %2 no se pueden usar juntos</translation>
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
Muestra imágenes en directo de cámaras web como fondo de escritorio.

  /hide       iniciar en el área de notificación sin mostrar la ventana
              (solo como primer argumento)
  --verbose   registrar el inicio y el final de cada descarga
  --exit      cerrar la copia de este programa que se ejecuta para este usuario:
              restaura el fondo del usuario sin preguntar y sin guardar la
              configuración; sale con 1 si no se ejecuta ninguna copia
  --refresh   la copia que se ejecuta para este usuario renueva las imágenes
              ahora, sea cual sea el intervalo de actualización; sale con 1 si
              no se ejecuta ninguna copia
  --show      la copia que se ejecuta para este usuario muestra su ventana; sale
              con 1 si no se ejecuta ninguna copia
  --once      descargar las imágenes una vez, poner el fondo y salir, sin
              ventana ni icono (para temporizadores y scripts); estado 0 si se
              puso un fondo
  --check-webcams [INDEX,...]
              descargar la imagen de cada cámara web (o de las filas indicadas,
              contadas desde 0), mostrar lo que dio cada una y salir; estado 0
              si todas dieron una imagen
  --help      mostrar esta ayuda y salir
  --version   mostrar la versión y salir
</translation>
    </message>
</context>
<context>
    <name>Desktops</name>
    <message>
        <source>GNOME&apos;s settings (GSettings)</source>
        <translation>la configuración de GNOME (GSettings)</translation>
    </message>
    <message>
        <source>Cinnamon&apos;s settings (GSettings)</source>
        <translation>la configuración de Cinnamon (GSettings)</translation>
    </message>
    <message>
        <source>MATE&apos;s settings (GSettings)</source>
        <translation>la configuración de MATE (GSettings)</translation>
    </message>
    <message>
        <source>the Plasma shell (D-Bus)</source>
        <translation>el shell de Plasma (D-Bus)</translation>
    </message>
    <message>
        <source>XFCE&apos;s settings (xfconf)</source>
        <translation>la configuración de XFCE (xfconf)</translation>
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
        <translation>la ventana raíz de X11</translation>
    </message>
    <message>
        <source>X11 window managers such as Openbox, i3 or Fluxbox</source>
        <translation>los gestores de ventanas X11 como Openbox, i3 o Fluxbox</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1 y %2</translation>
    </message>
</context>
<context>
    <name>Main</name>
    <message>
        <source>--check-webcams takes row numbers of the catalogue, from 0 to %1, separated by commas, not &quot;%2&quot;</source>
        <translation>--check-webcams espera números de fila del catálogo, de 0 a %1, separados por comas, no «%2»</translation>
    </message>
    <message>
        <source>no display to run on (neither DISPLAY nor WAYLAND_DISPLAY is set)</source>
        <translation>no hay ninguna pantalla en la que funcionar (no está definida ni DISPLAY ni WAYLAND_DISPLAY)</translation>
    </message>
</context>
<context>
    <name>Program</name>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>whoever gave you Orvenda (for a Debian package, its maintainer, whom &quot;apt show orvenda&quot; names)</source>
        <translation>quien le proporcionó Orvenda (para un paquete Debian, su responsable, que indica «apt show orvenda»)</translation>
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
        <translation>Actualizar cada 10 segundos</translation>
    </message>
    <message>
        <source>1min</source>
        <translation>1min</translation>
    </message>
    <message>
        <source>Refresh every minute</source>
        <translation>Actualizar cada minuto</translation>
    </message>
    <message>
        <source>3min</source>
        <translation>3min</translation>
    </message>
    <message>
        <source>Refresh every 3 minutes</source>
        <translation>Actualizar cada 3 minutos</translation>
    </message>
    <message>
        <source>10min</source>
        <translation>10min</translation>
    </message>
    <message>
        <source>Refresh every 10 minutes</source>
        <translation>Actualizar cada 10 minutos</translation>
    </message>
</context>
<context>
    <name>RunningCopy</name>
    <message>
        <source>no running copy of Orvenda was found for this user</source>
        <translation>no se encontró ninguna copia de Orvenda en ejecución para este usuario</translation>
    </message>
    <message>
        <source>the running copy at %1 did not answer</source>
        <translation>la copia en ejecución en %1 no respondió</translation>
    </message>
    <message>
        <source>the running copy (process %1) ended without saving its settings</source>
        <translation>la copia en ejecución (proceso %1) terminó sin guardar su configuración</translation>
    </message>
    <message>
        <source>the running copy at %1 did not take &quot;%2&quot;</source>
        <translation>la copia en ejecución en %1 no aceptó «%2»</translation>
    </message>
    <message>
        <source>the running copy (process %1) put the user&apos;s wallpaper back and ended without saving its settings</source>
        <translation>la copia en ejecución (proceso %1) restauró el fondo del usuario y terminó sin guardar su configuración</translation>
    </message>
    <message>
        <source>the running copy (process %1) put the user&apos;s wallpaper back and is ending without saving its settings</source>
        <translation>la copia en ejecución (proceso %1) restauró el fondo del usuario y está terminando sin guardar su configuración</translation>
    </message>
    <message>
        <source>the running copy (process %1) had noted no wallpaper of the user&apos;s, so there was nothing to put back and ended without saving its settings</source>
        <translation>la copia en ejecución (proceso %1) no había anotado ningún fondo del usuario, así que no había nada que restaurar; terminó sin guardar su configuración</translation>
    </message>
    <message>
        <source>the running copy (process %1) had noted no wallpaper of the user&apos;s, so there was nothing to put back and is ending without saving its settings</source>
        <translation>la copia en ejecución (proceso %1) no había anotado ningún fondo del usuario, así que no había nada que restaurar; está terminando sin guardar su configuración</translation>
    </message>
    <message>
        <source>the running copy (process %1) could not put the user&apos;s wallpaper back (its log says why) and ended without saving its settings</source>
        <translation>la copia en ejecución (proceso %1) no pudo restaurar el fondo del usuario (su registro explica por qué) y terminó sin guardar su configuración</translation>
    </message>
    <message>
        <source>the running copy (process %1) could not put the user&apos;s wallpaper back (its log says why) and is ending without saving its settings</source>
        <translation>la copia en ejecución (proceso %1) no pudo restaurar el fondo del usuario (su registro explica por qué) y está terminando sin guardar su configuración</translation>
    </message>
</context>
<context>
    <name>SlotToolTip</name>
    <message>
        <source>Picture by %1</source>
        <translation>Imagen de %1</translation>
    </message>
    <message>
        <source>Downloaded %1</source>
        <translation>Descargada: %1</translation>
    </message>
    <message>
        <source>Not downloaded yet</source>
        <translation>Aún no descargada</translation>
    </message>
    <message>
        <source>The camera asked for a pause until %1</source>
        <translation>La cámara ha pedido una pausa hasta las %1</translation>
    </message>
    <message>
        <source>Latest download failed: %1</source>
        <translation>Falló la última descarga: %1</translation>
    </message>
</context>
<context>
    <name>StandIn</name>
    <message>
        <source>%1: for %2, %3</source>
        <extracomment>A stand-in&apos;s caption: the camera on screen, the slot&apos;s own camera, why it stands aside.</extracomment>
        <translation>%1: por %2, %3</translation>
    </message>
    <message>
        <source>no picture</source>
        <translation>sin imagen</translation>
    </message>
    <message>
        <source>night until %1</source>
        <translation>noche hasta las %1</translation>
    </message>
    <message>
        <source>night</source>
        <translation>noche</translation>
    </message>
    <message>
        <source>dark picture</source>
        <translation>imagen oscura</translation>
    </message>
</context>
<context>
    <name>WallpaperError</name>
    <message>
        <source>your desktop</source>
        <translation>su escritorio</translation>
    </message>
    <message>
        <source>The desktop did not take the picture (%1).</source>
        <translation>El escritorio no aceptó la imagen (%1).</translation>
    </message>
    <message>
        <source>Orvenda does not know how to set the wallpaper of %1 in a Wayland session.</source>
        <translation>Orvenda no sabe cómo poner el fondo de %1 en una sesión Wayland.</translation>
    </message>
    <message>
        <source>Orvenda does not know how to set the wallpaper of %1.</source>
        <translation>Orvenda no sabe cómo poner el fondo de %1.</translation>
    </message>
    <message>
        <source>The desktop did not answer; it may still be starting.</source>
        <translation>El escritorio no respondió; puede que aún se esté iniciando.</translation>
    </message>
    <message>
        <source>Orvenda cannot change the wallpaper.

%1

Orvenda sets the wallpaper on %2.

What you can do: on one of these desktops, wait until it has started, or log out and in again. Orvenda goes on renewing the pictures, tries again with every refresh and tells you again only if something changes. If your desktop should work, run &quot;orvenda --once --verbose&quot; in a terminal and report what it prints to %3.</source>
        <translation>Orvenda no puede cambiar el fondo de escritorio.

%1

Orvenda pone el fondo en %2.

Qué puede hacer: en uno de estos escritorios, espere a que termine de iniciarse, o cierre la sesión y vuelva a entrar. Orvenda sigue renovando las imágenes, lo vuelve a intentar en cada actualización y solo vuelve a avisarle si algo cambia. Si su escritorio debería funcionar, ejecute «orvenda --once --verbose» en un terminal e informe de lo que muestra a %3.</translation>
    </message>
</context>
<context>
    <name>WebLinks</name>
    <message>
        <source>The page could not be opened: no web browser was found. Its address is
%1</source>
        <translation>No se pudo abrir la página: no se encontró ningún navegador web. Su dirección es
%1</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;Orvenda %1&lt;/b&gt;&lt;/p&gt;&lt;p&gt;Live webcam pictures as your desktop wallpaper.&lt;/p&gt;&lt;p&gt;Licence: GPL-3.0-or-later&lt;/p&gt;&lt;p&gt;Data folder: %2&lt;/p&gt;&lt;p&gt;The webcam pictures belong to the operators of the webcams, who publish them; Orvenda only shows them.&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;Orvenda %1&lt;/b&gt;&lt;/p&gt;&lt;p&gt;Imágenes en directo de cámaras web como fondo de escritorio.&lt;/p&gt;&lt;p&gt;Licencia: GPL-3.0-or-later&lt;/p&gt;&lt;p&gt;Carpeta de datos: %2&lt;/p&gt;&lt;p&gt;Las imágenes de las cámaras web pertenecen a sus operadores, que las publican; Orvenda solo las muestra.&lt;/p&gt;</translation>
    </message>
    <message>
        <source>About Orvenda</source>
        <translation>Acerca de Orvenda</translation>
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
        <translation>sin imagen desde el %1</translation>
    </message>
</context>
<context>
    <name>WindowErrors</name>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Orvenda cannot write its files: the disk is full.

%1

Free some space on the disk that holds %2 (where Orvenda keeps its pictures and settings). Orvenda goes on trying with every refresh.</source>
        <translation>Orvenda no puede escribir sus archivos: el disco está lleno.

%1

Libere espacio en el disco que contiene %2 (donde Orvenda guarda sus imágenes y su configuración). Orvenda lo vuelve a intentar en cada actualización.</translation>
    </message>
    <message>
        <source>Orvenda may not write its files.

%1

Make sure your user may write there. Orvenda keeps its pictures and settings in %2; a folder you remove is made again at its next start. Orvenda goes on trying with every refresh.</source>
        <translation>Orvenda no tiene permiso para escribir sus archivos.

%1

Compruebe que su usuario puede escribir ahí. Orvenda guarda sus imágenes y su configuración en %2; una carpeta que elimine se vuelve a crear en el siguiente inicio. Orvenda lo vuelve a intentar en cada actualización.</translation>
    </message>
</context>
<context>
    <name>orvenda::OptionsWindow</name>
    <message>
        <source>Options</source>
        <translation>Opciones</translation>
    </message>
    <message>
        <source>Number of pictures</source>
        <translation>Cuántas imágenes</translation>
    </message>
    <message>
        <source>1 picture</source>
        <translation>1 imagen</translation>
    </message>
    <message>
        <source>%1 pictures</source>
        <translation>%1 imágenes</translation>
    </message>
    <message>
        <source>Refresh time</source>
        <translation>Actualización</translation>
    </message>
    <message>
        <source>Run on startup</source>
        <translation>Inicio automático</translation>
    </message>
    <message>
        <source>Save data on
metered
connections</source>
        <translation>Ahorrar datos
en conexiones
de uso medido</translation>
    </message>
    <message>
        <source>Save data on metered connections</source>
        <translation>Ahorrar datos en conexiones de uso medido</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>About Orvenda</source>
        <translation>Acerca de Orvenda</translation>
    </message>
    <message>
        <source>Orvenda&apos;s home page</source>
        <translation>Sitio web de Orvenda</translation>
    </message>
    <message>
        <source>Like Orvenda</source>
        <translation>Me gusta Orvenda</translation>
    </message>
    <message>
        <source>Cameras in daylight</source>
        <translation>Cámaras de día</translation>
    </message>
</context>
<context>
    <name>orvenda::SingleInstance</name>
    <message>
        <source>A running copy of Orvenda does not answer at %1</source>
        <translation>Una copia de Orvenda en ejecución no responde en %1</translation>
    </message>
    <message>
        <source>Unable to listen at %1: %2</source>
        <translation>No se puede escuchar en %1: %2</translation>
    </message>
    <message>
        <source>Unable to write to %1</source>
        <translation>No se puede escribir en %1</translation>
    </message>
    <message>
        <source>Another copy of Orvenda holds %1 but does not answer</source>
        <translation>Otra copia de Orvenda tiene %1 pero no responde</translation>
    </message>
</context>
<context>
    <name>orvenda::TrayIcon</name>
    <message>
        <source>Show</source>
        <translation>Mostrar</translation>
    </message>
    <message>
        <source>Refresh now</source>
        <translation>Actualizar ahora</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Acerca de</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>%1: 1 picture, renewed at %2</source>
        <translation>%1: 1 imagen, renovada a las %2</translation>
    </message>
    <message>
        <source>%1: %2 pictures, renewed at %3</source>
        <translation>%1: %2 imágenes, renovadas a las %3</translation>
    </message>
</context>
<context>
    <name>orvenda::WebcamMenus</name>
    <message>
        <source>Open camera page</source>
        <translation>Abrir la página de la cámara</translation>
    </message>
    <message>
        <source>%1 (camera %2)</source>
        <translation>%1 (cámara %2)</translation>
    </message>
</context>
<context>
    <name>orvenda::WindowBehaviour</name>
    <message>
        <source>Are you sure you want to exit the application?</source>
        <translation>¿Seguro que quiere salir de la aplicación?</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Confirmar</translation>
    </message>
</context>
<context>
    <name>orvenda::WindowPreview</name>
    <message>
        <source>Category of picture %1: %2</source>
        <translation>Categoría de la imagen %1: %2</translation>
    </message>
    <message>
        <source>Next webcam for picture %1</source>
        <translation>Siguiente cámara para la imagen %1</translation>
    </message>
    <message>
        <source>Previous webcam for picture %1</source>
        <translation>Cámara anterior para la imagen %1</translation>
    </message>
    <message>
        <source>Picture %1: %2</source>
        <translation>Imagen %1: %2</translation>
    </message>
</context>
</TS>
