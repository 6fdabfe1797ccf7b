# The options window and its preview.
orvenda_add_test(ui_window_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tfrm_webcam_test.cpp ${CMAKE_CURRENT_LIST_DIR}/webcam_step_test.cpp
    LIBS orvenda_ui orvenda_test_support Qt6::Test)

# Screenshots for docs/: preview_screenshots docs tests/data/photos/*.jpg
add_executable(preview_screenshots ${CMAKE_CURRENT_LIST_DIR}/preview_screenshots.cpp)
target_link_libraries(preview_screenshots PRIVATE orvenda_options orvenda_ui)
