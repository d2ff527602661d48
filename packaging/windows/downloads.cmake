# The two downloads of the Windows program, made from the MinSizeRel pelmora.exe:
#   Pelmora-<version>-win32.zip         pelmora.exe, README.txt and LICENSE.txt, to unpack anywhere
#   Pelmora-<version>-win32-setup.exe   the installer, built with Debian's nsis (makensis)
# Both are written to this directory; the targets' PELMORA_FILE property names the file.
set(_base "${PELMORA_PRODUCT_NAME}-${PELMORA_FILE_VERSION}-win32")
set(PELMORA_SETUP_NAME "${_base}-setup.exe")
set(_zip "${CMAKE_CURRENT_BINARY_DIR}/${_base}.zip")
set(_setup "${CMAKE_CURRENT_BINARY_DIR}/${PELMORA_SETUP_NAME}")

# Text files as Windows' editors expect them, with CRLF line ends.
set(_text "${CMAKE_CURRENT_BINARY_DIR}/windows-text")
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${_text}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(${CMAKE_CURRENT_LIST_DIR}/README.txt.in ${_text}/README.txt @ONLY NEWLINE_STYLE CRLF)

# Entries carry the release date, not the time of the build.
set(_stage "${CMAKE_CURRENT_BINARY_DIR}/windows-zip")
add_custom_command(
    OUTPUT ${_zip}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${_stage}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_stage}
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:pelmora> ${_text}/README.txt ${_text}/LICENSE.txt
            ${_stage}
    COMMAND ${CMAKE_COMMAND} -E chdir ${_stage} ${CMAKE_COMMAND} -E tar cf ${_zip} --format=zip
            "--mtime=${PELMORA_RELEASE_DATE} 00:00:00 UTC" pelmora.exe README.txt LICENSE.txt
    DEPENDS pelmora ${_text}/README.txt ${_text}/LICENSE.txt
    COMMENT "Packing ${_base}.zip"
    VERBATIM)
add_custom_target(pelmora_zip ALL DEPENDS ${_zip})
set_target_properties(pelmora_zip PROPERTIES PELMORA_FILE ${_zip})

find_program(PELMORA_MAKENSIS makensis)
if(NOT PELMORA_MAKENSIS)
    message(WARNING "makensis not found (Debian's nsis): no Windows installer is built")
    return()
endif()
set(_wizard "${CMAKE_CURRENT_BINARY_DIR}/wizard.bmp")
pelmora_windows_picture(wizard ${_wizard} "Drawing the installer's welcome picture")
configure_file(${CMAKE_CURRENT_LIST_DIR}/pelmora.nsi.in pelmora.nsi @ONLY)
# The installer's pages and texts in every language of po/.
set(_languages "${CMAKE_CURRENT_BINARY_DIR}/languages.nsh")
add_custom_command(
    OUTPUT ${_languages}
    COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/po/installer.py
            ${CMAKE_CURRENT_BINARY_DIR}/pelmora.nsi ${_languages} ${PELMORA_CATALOGUES}
    DEPENDS ${PROJECT_SOURCE_DIR}/po/installer.py ${PROJECT_SOURCE_DIR}/po/catalogue.py
            ${CMAKE_CURRENT_BINARY_DIR}/pelmora.nsi ${PELMORA_CATALOGUES}
    COMMENT "Writing the installer's languages"
    VERBATIM)
# makensis stores the modification time of every file it packs, so it packs copies that carry
# one fixed time: the commit's when SOURCE_DATE_EPOCH is set (./dev release sets it), else the
# release date's.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(_packed_time "@$ENV{SOURCE_DATE_EPOCH}")
else()
    set(_packed_time "${PELMORA_RELEASE_DATE} 00:00:00 UTC")
endif()
set(_packed "${CMAKE_CURRENT_BINARY_DIR}/setup-files")
add_custom_command(
    OUTPUT ${_setup}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${_packed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_packed}
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:pelmora> ${_text}/LICENSE.txt ${_wizard}
            ${_packed}
    COMMAND touch -d ${_packed_time} ${_packed}/pelmora.exe ${_packed}/LICENSE.txt
            ${_packed}/wizard.bmp
    COMMAND ${PELMORA_MAKENSIS} -V2 -INPUTCHARSET UTF8 -DPELMORA_EXE=${_packed}/pelmora.exe
            -DPELMORA_LICENSE=${_packed}/LICENSE.txt -DPELMORA_WIZARD=${_packed}/wizard.bmp
            -DPELMORA_LANGUAGES=${_languages} -DOUTFILE=${_setup}
            ${CMAKE_CURRENT_BINARY_DIR}/pelmora.nsi
    DEPENDS pelmora ${CMAKE_CURRENT_BINARY_DIR}/pelmora.nsi ${_languages} ${_text}/LICENSE.txt
            ${_wizard}
            ${PELMORA_WINDOWS_ICON}
    COMMENT "Building ${PELMORA_SETUP_NAME}"
    VERBATIM)
add_custom_target(pelmora_setup ALL DEPENDS ${_setup})
add_dependencies(pelmora_setup pelmora_windows_icon)
set_target_properties(pelmora_setup PROPERTIES PELMORA_FILE ${_setup})
