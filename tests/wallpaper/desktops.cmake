# The setter on real desktops: each test program starts a real desktop, lets the program's
# backend set the wallpaper and compares screenshots with the composition. They need the
# packages of scripts/packages-desktops/ and run under the label "desktops", which
# scripts/test leaves out and scripts/test-desktops runs.
pkg_check_modules(ORVENDA_DESKTOP_TEST_XCB REQUIRED IMPORTED_TARGET xcb)
pkg_check_modules(ORVENDA_DESKTOP_TEST_GIO REQUIRED IMPORTED_TARGET gio-2.0)

# What every desktop test shares: sessions, synthetic webcam pictures, the program's run,
# screenshots and their comparison.
add_library(orvenda_real_desktop_support STATIC
    ${CMAKE_CURRENT_LIST_DIR}/real_desktop_support.cpp
    ${CMAKE_CURRENT_LIST_DIR}/real_desktop_support.h
    ${CMAKE_CURRENT_LIST_DIR}/pcmanfm_desktop_fixture.h
    ${CMAKE_CURRENT_LIST_DIR}/composer_test_support.cpp
    ${CMAKE_CURRENT_LIST_DIR}/composer_test_support.h)
target_link_libraries(orvenda_real_desktop_support PUBLIC
    orvenda_options orvenda_desktops orvenda_composer orvenda_test_support
    Qt6::Gui Qt6::DBus JPEG::JPEG GTest::gtest PkgConfig::ORVENDA_DESKTOP_TEST_XCB
    PkgConfig::ORVENDA_DESKTOP_TEST_GIO)
target_include_directories(orvenda_real_desktop_support PUBLIC
    ${CMAKE_SOURCE_DIR}/tests ${CMAKE_CURRENT_LIST_DIR})
target_compile_definitions(orvenda_real_desktop_support PRIVATE
    ORVENDA_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data")

foreach(desktop plasma plasma_late sway lxqt lxde gnome xfdesktop mate cinnamon)
    orvenda_add_test(desktop_${desktop}_test
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/desktop_${desktop}_test.cpp
        LIBS orvenda_real_desktop_support
        LABEL desktops TIMEOUT 300)
endforeach()

