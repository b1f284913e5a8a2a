# What `cmake --install` puts under the prefix: the program, its assets where it looks for them, and
# what a desktop needs to list it (launcher entry, icon theme sizes, AppStream metainfo).
set(desktop_id com.quonz.brumblet)
set(desktop_dir ${CMAKE_CURRENT_LIST_DIR})
install(TARGETS brumblet RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${BRUMBLET_INSTALLED_ASSETS}
        PATTERN README.md EXCLUDE PATTERN icons EXCLUDE)
install(FILES ${desktop_dir}/${desktop_id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 48 64 128 256 512)
  install(FILES ${CMAKE_SOURCE_DIR}/assets/icons/brumblet-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${desktop_id}.png)
endforeach()
configure_file(${desktop_dir}/${desktop_id}.metainfo.xml.in ${CMAKE_CURRENT_BINARY_DIR}/${desktop_id}.metainfo.xml
               @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${desktop_id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
