# Desktop wallpaper setter: one backend per desktop under desktops/, chosen by the factory.
pkg_check_modules(ORVENDA_GIO REQUIRED IMPORTED_TARGET gio-2.0)
pkg_check_modules(ORVENDA_XCB REQUIRED IMPORTED_TARGET xcb)

add_library(orvenda_setter STATIC
    ${CMAKE_CURRENT_SOURCE_DIR}/wallpaper_setter.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/wallpaper_setter.h
    ${CMAKE_CURRENT_SOURCE_DIR}/wallpaper_error_port.h
    ${CMAKE_CURRENT_SOURCE_DIR}/desktops/wallpaper_backend.h
    ${CMAKE_CURRENT_SOURCE_DIR}/desktops/desktop_factory.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/desktops/desktop_factory.h
    ${CMAKE_CURRENT_SOURCE_DIR}/desktops/gsettings_wallpaper.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/desktops/gsettings_wallpaper.h
    ${CMAKE_CURRENT_SOURCE_DIR}/desktops/plasma_wallpaper.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/desktops/plasma_wallpaper.h
    ${CMAKE_CURRENT_SOURCE_DIR}/desktops/xfce_wallpaper.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/desktops/xfce_wallpaper.h
    ${CMAKE_CURRENT_SOURCE_DIR}/desktops/pcmanfm_wallpaper.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/desktops/pcmanfm_wallpaper.h
    ${CMAKE_CURRENT_SOURCE_DIR}/desktops/sway_wallpaper.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/desktops/sway_wallpaper.h
    ${CMAKE_CURRENT_SOURCE_DIR}/desktops/x11_root_wallpaper.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/desktops/x11_root_wallpaper.h
    ${CMAKE_CURRENT_SOURCE_DIR}/desktops/program_runner.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/desktops/program_runner.h
)
# Qt Gui only for QImage (root window pictures) and the screen names given to xfconf.
target_link_libraries(orvenda_setter PUBLIC
    orvenda_options orvenda_wallpaper_ports orvenda_settings orvenda_platform
    Qt6::Core Qt6::Gui Qt6::DBus
    PRIVATE PkgConfig::ORVENDA_GIO PkgConfig::ORVENDA_XCB)
