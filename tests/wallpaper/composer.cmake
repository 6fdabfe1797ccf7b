# Composer tests: reading bitmaps, scaling by hand-worked pixels, the streaming decoder against whole-picture
# decoding and damaged files, and the composer end to end.
set(_composer_test_sources
    ${CMAKE_CURRENT_LIST_DIR}/bmp_file_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/hand_made_bmp.h
    ${CMAKE_CURRENT_LIST_DIR}/composer_test_support.cpp
    ${CMAKE_CURRENT_LIST_DIR}/composer_test_support.h
    ${CMAKE_CURRENT_LIST_DIR}/resample_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/jpeg_decoder_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/wallpaper_composer_test.cpp)
set(_composer_test_libs orvenda_settings orvenda_test_support Qt6::Gui JPEG::JPEG)

orvenda_add_test(composer_tests
    SOURCES ${_composer_test_sources}
    LIBS orvenda_composer ${_composer_test_libs})
target_compile_definitions(composer_tests PRIVATE
    COMPOSER_TEST_DATA="${CMAKE_CURRENT_LIST_DIR}/data")

# Every downloaded file is hostile: the composer and its tests once more under address and
# undefined-behaviour sanitizers, as part of the ordinary test run. (A build configured with
# ORVENDA_SANITIZE already sanitizes everything.)
if(NOT ORVENDA_SANITIZE)
    get_target_property(_composer_dir orvenda_composer SOURCE_DIR)
    get_target_property(_composer_sources orvenda_composer SOURCES)
    set(_composer_sanitized_sources)
    foreach(src ${_composer_sources})
        if(IS_ABSOLUTE ${src})
            list(APPEND _composer_sanitized_sources ${src})
        else()
            list(APPEND _composer_sanitized_sources ${_composer_dir}/${src})
        endif()
    endforeach()
    set(_sanitize -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    # Built by hand rather than with orvenda_add_test: its test names need a prefix to stay
    # apart from the plain build's.
    add_executable(composer_tests_sanitized
        ${_composer_sanitized_sources} ${_composer_test_sources})
    target_link_libraries(composer_tests_sanitized PRIVATE
        orvenda_options orvenda_platform orvenda_wallpaper_ports ${_composer_test_libs}
        GTest::gtest GTest::gtest_main)
    target_include_directories(composer_tests_sanitized PRIVATE ${CMAKE_SOURCE_DIR}/tests
        $<TARGET_PROPERTY:orvenda_composer,INTERFACE_INCLUDE_DIRECTORIES>)
    target_compile_options(composer_tests_sanitized PRIVATE ${_sanitize})
    target_link_options(composer_tests_sanitized PRIVATE ${_sanitize})
    target_compile_definitions(composer_tests_sanitized PRIVATE
        ORVENDA_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data"
        COMPOSER_TEST_DATA="${CMAKE_CURRENT_LIST_DIR}/data")
    gtest_discover_tests(composer_tests_sanitized
        TEST_PREFIX "sanitized."
        DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)
endif()
