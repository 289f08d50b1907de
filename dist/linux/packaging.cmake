# SPDX-License-Identifier: MIT
# What a Linux distribution packages besides the binary: the data folder, the desktop entry,
# the icon, the AppStream metainfo (its release from the project's version and CHANGELOG.md),
# screenshots the game takes of itself, the manual page and the documents. Included from the
# top CMakeLists.txt once the game's targets exist.

# The release notes of this version: the CHANGELOG.md section "## VERSION (YYYY-MM-DD)", its
# "- " items (with their indented continuation lines) as an AppStream list.
file(STRINGS "${CMAKE_SOURCE_DIR}/CHANGELOG.md" changelog_lines ENCODING UTF-8)
set(CRESTLINE_RELEASE_DATE "")
set(release_items "")
set(in_release FALSE)
string(REPLACE "." "\\." version_pattern "${PROJECT_VERSION}")
foreach(line IN LISTS changelog_lines)
    if(line MATCHES "^## ")
        set(in_release FALSE)
        if(line MATCHES "^## ${version_pattern} \\(([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])\\)$")
            set(CRESTLINE_RELEASE_DATE "${CMAKE_MATCH_1}")
            set(in_release TRUE)
        endif()
    elseif(in_release AND line MATCHES "^- (.*)$")
        list(APPEND release_items "${CMAKE_MATCH_1}")
    elseif(in_release AND line MATCHES "^  +(.*)$" AND release_items)
        list(POP_BACK release_items last_item)
        list(APPEND release_items "${last_item} ${CMAKE_MATCH_1}")
    endif()
endforeach()
if(NOT CRESTLINE_RELEASE_DATE OR NOT release_items)
    message(FATAL_ERROR "CHANGELOG.md has no section \"## ${PROJECT_VERSION} (YYYY-MM-DD)\" with \"- \" items: "
                        "each release gets its notes there before the version in CMakeLists.txt changes")
endif()
set(CRESTLINE_RELEASE_NOTES "")
foreach(item IN LISTS release_items)
    string(REPLACE "&" "&amp;" item "${item}")
    string(REPLACE "<" "&lt;" item "${item}")
    string(REPLACE ">" "&gt;" item "${item}")
    string(REPLACE "`" "" item "${item}")
    string(APPEND CRESTLINE_RELEASE_NOTES "\n            <li>${item}</li>")
endforeach()
configure_file("${CMAKE_SOURCE_DIR}/dist/linux/${CRESTLINE_APP_ID}.metainfo.xml"
               "${CMAKE_BINARY_DIR}/${CRESTLINE_APP_ID}.metainfo.xml" @ONLY)

# The screenshots and the manual page are made by running what the build made; a fuzz build
# (sanitized, never installed) leaves them out of its default target.
set(with_the_game ALL)
if(CRESTLINE_FUZZ)
    set(with_the_game "")
endif()

# Screenshots, taken by the game run from the build on a fresh store with the privacy prompt
# answered and the online check off: the main menu, and the desert a few seconds into a drive.
set(screenshots "${CMAKE_BINARY_DIR}/screenshots")
set(game_alone ${CMAKE_COMMAND} -E env --unset=CRESTLINE_ASSETS --unset=CRESTLINE_BAKED $<TARGET_FILE:crestline>
               --headless --set Agree=1 --set Online=0)
add_custom_command(OUTPUT "${screenshots}/main-menu.png" "${screenshots}/desert.png"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${screenshots}"
    COMMAND ${game_alone} --seconds 1 --screenshot "${screenshots}/main-menu.png"
    COMMAND ${game_alone} --scene Level0 --seconds 4 --input "${CMAKE_SOURCE_DIR}/dist/linux/screenshot-drive.txt"
            --screenshot "${screenshots}/desert.png"
    DEPENDS crestline crestline_baked "${CMAKE_SOURCE_DIR}/dist/linux/screenshot-drive.txt"
            "${CMAKE_SOURCE_DIR}/assets/scenes/MainMenu.json" "${CMAKE_SOURCE_DIR}/assets/scenes/Level0.json"
    COMMENT "Taking the game's screenshots"
    VERBATIM)
add_custom_target(crestline_screenshots ${with_the_game} DEPENDS "${screenshots}/main-menu.png" "${screenshots}/desert.png")

# The manual page: the game's own --help, laid out as a page of section 6 (games).
add_executable(crestline_manual app/manual/main.cpp)
target_link_libraries(crestline_manual PRIVATE crestline_app)
set(man_page "${CMAKE_BINARY_DIR}/crestline.6")
add_custom_command(OUTPUT "${man_page}"
    COMMAND crestline_manual "${PROJECT_VERSION}" "${CRESTLINE_RELEASE_DATE}" "${man_page}"
    DEPENDS crestline_manual
    COMMENT "Writing the manual page from the text of --help"
    VERBATIM)
add_custom_target(crestline_man_page ${with_the_game} DEPENDS "${man_page}")

install(TARGETS crestline_installed RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(DIRECTORY assets/ DESTINATION "${CRESTLINE_INSTALL_DATA}")
install(DIRECTORY "${CRESTLINE_BAKED_DIR}/pictures" "${CRESTLINE_BAKED_DIR}/sounds"
        DESTINATION "${CRESTLINE_INSTALL_DATA}/baked")
install(DIRECTORY "${screenshots}/" DESTINATION "${CRESTLINE_INSTALL_DATA}/screenshots")
install(FILES "dist/linux/${CRESTLINE_APP_ID}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${CMAKE_BINARY_DIR}/${CRESTLINE_APP_ID}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(DIRECTORY "${CRESTLINE_BAKED_DIR}/icons/" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor")
install(FILES "${man_page}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
# The README with the pages it leads to, laid out as in the repository so its links hold.
install(FILES LICENSE README.md CHANGELOG.md CONTRIBUTING.md DESTINATION "${CMAKE_INSTALL_DOCDIR}")
install(DIRECTORY docs/ DESTINATION "${CMAKE_INSTALL_DOCDIR}/docs" FILES_MATCHING PATTERN "*.md" PATTERN "*.png")
