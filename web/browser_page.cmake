# The page: build-web/page/ holds index.html, its script, the game's WebAssembly and its data
# package (the scenes, templates and settings, the desktop build's baked pictures and
# sounds, and the font), preloaded before the game starts.
set(CRESTLINE_NATIVE_BAKED "${CMAKE_SOURCE_DIR}/build/baked" CACHE PATH "The desktop build's baked pictures and sounds")
set(CRESTLINE_FONT "${CRESTLINE_FONT_FILE}")

target_compile_definitions(crestline_app PRIVATE CRESTLINE_VERSION="${PROJECT_VERSION}" CRESTLINE_DATA_FROM_BINARY=".")
set_target_properties(crestline PROPERTIES OUTPUT_NAME crestline SUFFIX ".js"
                                           RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/page")
target_link_options(crestline PRIVATE
    -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=67108864
    -sMIN_WEBGL_VERSION=1
    -sEXIT_RUNTIME=0
    -lidbfs.js
    "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']"
    "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','ENV','ccall','cwrap','UTF8ToString']"
    # Settings whose names begin with $, which no build tool passes on unharmed.
    "@${CMAKE_SOURCE_DIR}/web/link_settings.rsp"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@${CRESTLINE_PAGE_DATA}/assets"
    "SHELL:--preload-file ${CRESTLINE_NATIVE_BAKED}/pictures@${CRESTLINE_PAGE_DATA}/baked/pictures"
    "SHELL:--preload-file ${CRESTLINE_NATIVE_BAKED}/sounds@${CRESTLINE_PAGE_DATA}/baked/sounds"
    "SHELL:--preload-file ${CRESTLINE_FONT}@${CRESTLINE_FONT}")
# The data package is made at link time: a change to a scene or a picture links again.
file(GLOB_RECURSE page_data CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*" "${CRESTLINE_NATIVE_BAKED}/pictures/*"
     "${CRESTLINE_NATIVE_BAKED}/sounds/*")
set_property(TARGET crestline APPEND PROPERTY LINK_DEPENDS ${page_data})

# The page itself and its tests' pages, copied beside the game.
file(GLOB page_files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/web/page/*")
foreach(file IN LISTS page_files)
    get_filename_component(name "${file}" NAME)
    configure_file("${file}" "${CMAKE_BINARY_DIR}/page/${name}" COPYONLY)
endforeach()

# The standard library's gaps the browser build fills (web/libcxx_gaps), checked under node.
add_executable(crestline_gaps_test web/tests/gaps_test.cpp)
# One file: this emscripten loads a separate .wasm with fetch, which node 20 refuses for a path.
target_link_options(crestline_gaps_test PRIVATE -sENVIRONMENT=node -sSINGLE_FILE=1)

# The page's web requests against a real server on loopback, under node.
add_executable(crestline_web_requests_test web/tests/web_requests_test.cpp)
target_link_libraries(crestline_web_requests_test PRIVATE crestline_web)
target_link_options(crestline_web_requests_test PRIVATE -sENVIRONMENT=node -sSINGLE_FILE=1 -sEXIT_RUNTIME=1)
