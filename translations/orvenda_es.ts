<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>Category</name>
    <message>
        <source>All category</source>
        <translation>Todas las categorías</translation>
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
</context>
<context>
    <name>RefreshChoice</name>
    <message>
        <source>10sec</source>
        <translation>10 s</translation>
    </message>
    <message>
        <source>Refresh every 10 seconds</source>
        <translation>Actualizar cada 10 segundos</translation>
    </message>
    <message>
        <source>1min</source>
        <translation>1 min</translation>
    </message>
    <message>
        <source>Refresh every minute</source>
        <translation>Actualizar cada minuto</translation>
    </message>
    <message>
        <source>3min</source>
        <translation>3 min</translation>
    </message>
    <message>
        <source>Refresh every 3 minutes</source>
        <translation>Actualizar cada 3 minutos</translation>
    </message>
    <message>
        <source>10min</source>
        <translation>10 min</translation>
    </message>
    <message>
        <source>Refresh every 10 minutes</source>
        <translation>Actualizar cada 10 minutos</translation>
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
        <translation>Número de imágenes</translation>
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
