# The options window and its preview.
orvenda_add_test(ui_window_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tfrm_webcam_test.cpp ${CMAKE_CURRENT_LIST_DIR}/webcam_step_test.cpp
    LIBS orvenda_ui orvenda_test_support Qt6::Test)

# Screenshots for docs/: preview_screenshots docs tests/data/photos/*.jpg
add_executable(preview_screenshots ${CMAKE_CURRENT_LIST_DIR}/preview_screenshots.cpp)
target_link_libraries(preview_screenshots PRIVATE orvenda_options orvenda_ui)

# The window on a screen of device pixel ratio 2 (its own process: Qt reads the scale at start).
add_executable(ui_window_hidpi_test ${CMAKE_CURRENT_LIST_DIR}/tfrm_webcam_hidpi_test.cpp)
target_link_libraries(ui_window_hidpi_test PRIVATE
    orvenda_options orvenda_ui orvenda_test_support GTest::gtest)
target_include_directories(ui_window_hidpi_test PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_compile_definitions(ui_window_hidpi_test PRIVATE
    ORVENDA_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data")
gtest_discover_tests(ui_window_hidpi_test
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)

# The real program under Xvfb, clicked with xdotool.
orvenda_add_test(ui_window_x11_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/window_x11_test.cpp
    LIBS orvenda_test_support Qt6::Core)
target_compile_definitions(ui_window_x11_test PRIVATE ORVENDA_BINARY="$<TARGET_FILE:orvenda>")
add_dependencies(ui_window_x11_test orvenda)
