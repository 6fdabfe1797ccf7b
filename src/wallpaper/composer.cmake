# The composer: JPEG decoding, fixed-point scaling, BMP writing. Qt-free core code.

# The "no image" placeholder is compiled in as a byte array made from the committed JPEG.
set(_no_image_jpeg ${PROJECT_SOURCE_DIR}/resources/placeholder/no_image.jpg)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_no_image_jpeg})
file(READ ${_no_image_jpeg} _no_image_hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," NO_IMAGE_BYTES "${_no_image_hex}")
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/no_image_picture.cpp.in
    ${CMAKE_CURRENT_BINARY_DIR}/no_image_picture.cpp @ONLY)

add_library(orvenda_composer STATIC
    bmp_writer.cpp bmp_writer.h
    jpeg_decoder.cpp jpeg_decoder.h
    no_image_picture.h ${CMAKE_CURRENT_BINARY_DIR}/no_image_picture.cpp
    pixel_buffer.cpp pixel_buffer.h
    pixel_image.h
    resample.cpp resample.h
    screen_size_port.h
    wallpaper_composer.cpp wallpaper_composer.h
)
target_link_libraries(orvenda_composer PUBLIC
    orvenda_options orvenda_cache orvenda_wallpaper_ports JPEG::JPEG)
