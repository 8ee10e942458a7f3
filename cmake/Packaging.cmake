# The installed layout and the Debian package.
#   bin/hemo, bin/hemo-sheets, bin/hemo-server
#   lib/hemo/hemo-tesseract-reader.so   picture reading, loaded when a picture is first read
#   share/hemo/                      the data folder (word list, tables), found as ../share/hemo
#   share/applications/, share/icons/hicolor/scalable/apps/, share/metainfo/   desktop integration
#   share/doc/hemo/                  copyright and the licences of the data
# `cmake --install build --prefix <root>` makes it; `cpack -G DEB` (in the build folder) packs it.

include(GNUInstallDirs)

set(HEMO_APP_ID org.hemo.Hemo)

install(TARGETS hemo hemo-sheets hemo-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Picture reading's Tesseract module, found from the programs as ../lib/hemo.
install(TARGETS hemo-tesseract-reader LIBRARY DESTINATION lib/hemo)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/hemo)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${HEMO_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${HEMO_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/app/icons/hemo.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${HEMO_APP_ID}.svg)
# The licences of the data derived from others' work travel with every copy of it.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/LICENSES/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/licenses)

set(CPACK_PACKAGE_NAME hemo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Hemo developers")
set(CPACK_PACKAGE_CONTACT "Hemo developers <dev@hemo.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "copybook pages and word meanings for primary-school Chinese")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Libraries from the binaries themselves; what is loaded at run time (fonts, the SVG icon
# plug-in) is named by hand. The pages need both Kai faces (AR PL KaitiM GB for the standard GB
# forms, AR PL UKai CN for the common characters the first lacks) and a metric twin of Arial; the
# interface a Chinese sans-serif face. The meaning page keeps its cache through Qt's SQLite
# plug-in.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-arphic-gkai00mp, fonts-arphic-ukai, fonts-croscore, fonts-liberation2, fonts-wqy-microhei | fonts-noto-cjk, libqt6svg6, libqt6sql6-sqlite")
# The local voice's eSpeak NG is loaded when dictation first asks for it, so the binaries do not
# name it.
# So is libcurl, when the first request or URL needs it.
string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", libespeak-ng1, libcurl4")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
# The long description; CPack puts the summary line in front and indents the lines.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "禾墨语文学习助手: a pupil or a parent picks the words of a lesson from a word
list, or types them, and the program composes printable A4 landscape pages:
a copybook page with writing-grid rows, the characters in a Kai regular-script
font, grey tracing copies and pinyin, and a back page with each word's
pronunciations and meanings from an online dictionary. The pages can be
printed or exported as PDF; hemo-sheets makes them from the command line.")
include(CPack)
