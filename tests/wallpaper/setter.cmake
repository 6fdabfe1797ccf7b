# Tests of the desktop wallpaper setter. Those needing Xvfb, a D-Bus daemon, xfconfd or node
# start them themselves.
pkg_check_modules(ORVENDA_TEST_GIO REQUIRED IMPORTED_TARGET gio-2.0)
pkg_check_modules(ORVENDA_TEST_XCB REQUIRED IMPORTED_TARGET xcb)

add_executable(desktop_gsettings_probe ${CMAKE_CURRENT_SOURCE_DIR}/desktop_gsettings_probe.cpp)
target_link_libraries(desktop_gsettings_probe PRIVATE orvenda_desktops)

orvenda_add_test(desktop_factory_test
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/desktop_factory_test.cpp
    LIBS orvenda_desktops orvenda_test_support)
orvenda_add_test(desktop_gsettings_test
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/desktop_gsettings_test.cpp
    LIBS orvenda_desktops orvenda_test_support PkgConfig::ORVENDA_TEST_GIO)
target_compile_definitions(desktop_gsettings_test PRIVATE
    ORVENDA_GSETTINGS_PROBE="$<TARGET_FILE:desktop_gsettings_probe>")
add_dependencies(desktop_gsettings_test desktop_gsettings_probe)
orvenda_add_test(desktop_x11_test
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/desktop_x11_test.cpp
    LIBS orvenda_desktops orvenda_test_support PkgConfig::ORVENDA_TEST_XCB Qt6::Gui)
orvenda_add_test(desktop_xfce_test
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/desktop_xfce_test.cpp
    LIBS orvenda_desktops orvenda_test_support Qt6::DBus)
orvenda_add_test(desktop_commands_test
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/desktop_commands_test.cpp
    LIBS orvenda_desktops orvenda_test_support)
orvenda_add_test(setter_keep_restore_test
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/setter_keep_restore_test.cpp
    LIBS orvenda_desktops orvenda_test_support PkgConfig::ORVENDA_TEST_GIO)
orvenda_add_test(desktop_start_wait_test
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/desktop_start_wait_test.cpp
    LIBS orvenda_desktops orvenda_test_support Qt6::DBus)
orvenda_add_test(wallpaper_error_notice_test
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/wallpaper_error_notice_test.cpp
    LIBS orvenda_desktops orvenda_test_support)
