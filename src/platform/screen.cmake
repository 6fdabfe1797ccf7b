# The primary screen's size for the composer, from Qt Gui.
target_sources(orvenda_platform PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/screen_size.cpp ${CMAKE_CURRENT_LIST_DIR}/screen_size.h)
target_link_libraries(orvenda_platform PUBLIC Qt6::Gui)
