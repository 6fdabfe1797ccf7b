# Settings file, INI module and autostart entry; included by CMakeLists.txt in this folder.
target_sources(orvenda_settings PRIVATE
    atomic_file.cpp atomic_file.h
    autostart_entry.cpp autostart_entry.h
    ini_file.cpp ini_file.h
    ini_integer.cpp ini_integer.h
    save_load.cpp save_load.h
)
