# Include direction: a source file under src/<folder>/ may include "<other>/..." only where the
# table below lets <folder> use <other>, so every include points down the layers. Configuring
# and building fail on an include that runs up or sideways.
#
# Included: defines orvenda_check_includes(<src dir>). Run as a script, it checks one tree:
#   cmake -DSOURCE_DIR=<src dir> -P cmake/check_includes.cmake
if(CMAKE_SCRIPT_MODE_FILE)
    cmake_minimum_required(VERSION 3.25)
endif()

# "<folder>: <what it may include>": a folder name allows any header of that folder; an entry
# with a slash is a regular expression that the included path must match as a whole.
set(ORVENDA_ALLOWED_INCLUDES
    "platform: platform"
    "catalogue: catalogue platform"
    "settings: settings catalogue platform"
    "wallpaper: wallpaper settings catalogue platform"
    "engine: engine settings catalogue platform"
    "controls: controls"
    "ui: ui controls engine settings catalogue platform wallpaper/[a-z_]+_port\\.h wallpaper/jpeg_limits\\.h"
    "app: app ui controls engine wallpaper settings catalogue platform"
)

function(orvenda_check_includes src_dir)
    set(allowed_folders)
    foreach(row ${ORVENDA_ALLOWED_INCLUDES})
        string(REGEX MATCH "^([a-z_]+):(.*)$" _ "${row}")
        set(folder ${CMAKE_MATCH_1})
        string(STRIP "${CMAKE_MATCH_2}" uses)
        string(REPLACE " " ";" uses "${uses}")
        set(_uses_${folder} ${uses})
        list(APPEND allowed_folders ${folder})
    endforeach()

    file(GLOB_RECURSE files RELATIVE ${src_dir} ${src_dir}/*.h ${src_dir}/*.cpp ${src_dir}/*.in)
    set(faults)
    foreach(file ${files})
        string(REGEX MATCH "^[^/]+" folder "${file}")
        if(NOT folder IN_LIST allowed_folders)
            if(file MATCHES "/")
                list(APPEND faults "${file}: folder ${folder} is not in the layer table")
            endif()
            continue()
        endif()
        file(STRINGS ${src_dir}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
        foreach(line ${lines})
            string(REGEX MATCH "\"([^\"]+)\"" _ "${line}")
            set(included ${CMAKE_MATCH_1})
            if(NOT included MATCHES "/")
                continue() # a file beside it (generated sources)
            endif()
            string(REGEX MATCH "^[^/]+" target "${included}")
            set(ok FALSE)
            foreach(use ${_uses_${folder}})
                if(use MATCHES "/")
                    if(included MATCHES "^${use}$")
                        set(ok TRUE)
                    endif()
                elseif(use STREQUAL target)
                    set(ok TRUE)
                endif()
            endforeach()
            if(NOT ok)
                list(APPEND faults "${file} includes \"${included}\": ${folder} may not use ${target}")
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
