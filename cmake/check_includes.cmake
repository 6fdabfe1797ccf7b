# Which library may use which. Each library is one folder of src/ and one target,
# orvenda_<folder>; it sees its own headers and those of the libraries it links, nothing more,
# because each library puts only its own folder on the include path of what links it
# (orvenda_library in cmake/layers.cmake). This table says which links are allowed, and the text
# check below reads every include of src/, in quotes or angle brackets, with its path
# normalised, so that a "../" or a file's own folder cannot reach past the table either.
# Configuring and building fail on an include or a link that runs up or sideways.
#
# Included: defines orvenda_check_includes(<src dir>) and ORVENDA_LAYERS. Run as a script, it
# checks one tree:
#   cmake -DSOURCE_DIR=<src dir> -P cmake/check_includes.cmake
if(CMAKE_SCRIPT_MODE_FILE)
    cmake_minimum_required(VERSION 3.25)
endif()

# "<library>: <libraries it may use>", from the bottom layer up. A library may always use itself.
#   core (Qt Core at most): platform .. session
#   widgets:                controls, ui
#   top:                    app (the program object and main)
set(ORVENDA_LAYERS
    "platform:"
    "catalogue: platform"
    "settings: catalogue platform"
    "wallpaper_ports:"
    "composer: wallpaper_ports settings catalogue platform"
    "desktops: composer wallpaper_ports settings catalogue platform"
    "engine: settings catalogue platform"
    "session: engine desktops composer wallpaper_ports settings catalogue platform"
    "controls:"
    "ui: controls engine composer wallpaper_ports settings catalogue platform"
    "app: session ui controls engine desktops composer wallpaper_ports settings catalogue platform"
)

# Sets <prefix>_libraries to the libraries of the table, and <prefix>_uses_<library> to what
# each may use, itself included.
macro(orvenda_read_layers prefix)
    set(${prefix}_libraries)
    foreach(_row ${ORVENDA_LAYERS})
        string(REGEX MATCH "^([a-z_]+):(.*)$" _ "${_row}")
        set(_library ${CMAKE_MATCH_1})
        string(STRIP "${CMAKE_MATCH_2}" _uses)
        string(REPLACE " " ";" _uses "${_uses}")
        set(${prefix}_uses_${_library} ${_library} ${_uses})
        list(APPEND ${prefix}_libraries ${_library})
    endforeach()
endmacro()

# The path an include names, relative to src/: a path beginning with "./" or "../" is taken
# from the including file's folder, as the compiler does; every "." and ".." is resolved.
function(_orvenda_normalised_include file included out)
    if(included MATCHES "^\\.\\.?/")
        get_filename_component(folder "${file}" DIRECTORY)
        set(included "${folder}/${included}")
    endif()
    set(parts)
    string(REPLACE "/" ";" pieces "${included}")
    foreach(piece ${pieces})
        if(piece STREQUAL "" OR piece STREQUAL ".")
            continue()
        elseif(piece STREQUAL "..")
            list(LENGTH parts n)
            if(n EQUAL 0)
                set(${out} "../" PARENT_SCOPE) # above src/: never allowed
                return()
            endif()
            list(POP_BACK parts)
        else()
            list(APPEND parts "${piece}")
        endif()
    endforeach()
    list(JOIN parts "/" joined)
    set(${out} "${joined}" PARENT_SCOPE)
endfunction()

function(orvenda_check_includes src_dir)
    orvenda_read_layers(_layer)
    file(GLOB_RECURSE files RELATIVE ${src_dir} ${src_dir}/*.h ${src_dir}/*.cpp ${src_dir}/*.in)
    set(faults)
    foreach(file ${files})
        string(REGEX MATCH "^[^/]+" folder "${file}")
        if(NOT folder IN_LIST _layer_libraries)
            if(file MATCHES "/")
                list(APPEND faults "${file}: folder ${folder} is not in the layer table")
            endif()
            continue()
        endif()
        file(STRINGS ${src_dir}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
        foreach(line ${lines})
            string(REGEX MATCH "[\"<]([^\">]+)[\">]" _ "${line}")
            set(written ${CMAKE_MATCH_1})
            if(NOT written MATCHES "/")
                continue() # a file beside it, or a system header
            endif()
            _orvenda_normalised_include(${file} "${written}" included)
            string(REGEX MATCH "^[^/]+" target "${included}")
            if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<" AND NOT target IN_LIST _layer_libraries
               AND NOT written MATCHES "\\.\\.")
                continue() # a system or library header (<sys/stat.h>, <gtest/gtest.h>)
            endif()
            if(NOT target IN_LIST _layer_uses_${folder})
                list(APPEND faults
                     "${file} includes \"${written}\" (${included}): ${folder} may not use ${target}")
            endif()
        endforeach()
    endforeach()
    if(faults)
        list(JOIN faults "\n  " text)
        message(FATAL_ERROR "Include check: includes must point down the layers "
                            "(cmake/check_includes.cmake):\n  ${text}")
    endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND DEFINED SOURCE_DIR)
    orvenda_check_includes(${SOURCE_DIR})
endif()
