# The libraries of the browser build (emcmake), as the targets the desktop build finds on the
# system: scripts/web builds them from Debian's sources into CRESTLINE_WEB_DEPS.
set(CRESTLINE_WEB_DEPS "${CMAKE_SOURCE_DIR}/build-web/deps/prefix" CACHE PATH "Libraries built for the page")
# Where the page's data package puts the game's files in its virtual file system.
set(CRESTLINE_PAGE_DATA "/crestline")

if(NOT EXISTS "${CRESTLINE_WEB_DEPS}/lib/libSDL2.a")
    message(FATAL_ERROR "no libraries for the page in ${CRESTLINE_WEB_DEPS}: run scripts/web")
endif()

# The page runs on one thread; exceptions carry the game's messages as on the desktop.
add_compile_definitions(CRESTLINE_BROWSER)
add_compile_options(-fexceptions)
# Its standard library is older than the desktop's: the few C++20 pieces it lacks.
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/web/libcxx_gaps")
add_compile_options("SHELL:-include ${CMAKE_SOURCE_DIR}/web/libcxx_gaps/gaps.h" -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

function(crestline_web_library target)
    cmake_parse_arguments(W "" "" "LIBS;INCLUDES" ${ARGN})
    add_library(${target} INTERFACE IMPORTED)
    list(TRANSFORM W_LIBS PREPEND "${CRESTLINE_WEB_DEPS}/lib/lib")
    list(TRANSFORM W_LIBS APPEND ".a")
    list(TRANSFORM W_INCLUDES PREPEND "${CRESTLINE_WEB_DEPS}/")
    set_target_properties(${target} PROPERTIES INTERFACE_LINK_LIBRARIES "${W_LIBS}"
                                               INTERFACE_INCLUDE_DIRECTORIES "${W_INCLUDES}")
endfunction()

crestline_web_library(SQLite::SQLite3 LIBS sqlite3 INCLUDES include)
crestline_web_library(box2d::box2d LIBS box2d INCLUDES include)
# SDL_ttf draws with FreeType; SDL_image reads and writes PNG by itself.
crestline_web_library(PkgConfig::SDL2 LIBS SDL2_ttf SDL2_image freetype SDL2 INCLUDES include/SDL2 include)
# Headers only: the system's copy, put beside the libraries (the page's compiler must not
# see the rest of /usr/include).
crestline_web_library(nlohmann_json::nlohmann_json INCLUDES include)
add_library(Threads::Threads INTERFACE IMPORTED)
# No libcurl: the browser's fetch answers the web requests (platform/browser).
set(CRESTLINE_HTTP_LIBRARY "")
