# Webcam and category menus of the preview slots.
find_package(Qt6 REQUIRED COMPONENTS Test)
orvenda_add_test(ui_webcam_menus_test
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/webcam_menus_test.cpp
    LIBS orvenda_ui Qt6::Test)
