# The Debian package of the Linux client (`make package`): the program under
# /usr/lib/morvik, the launcher /usr/bin/morvik that gives each user an
# application folder of their own, the menu entry with its icons, the
# template settings file and the chime under /usr/share/morvik.
if(WIN32 OR NOT TARGET morvik OR NOT TARGET morvik-ding)
  return()
endif()

set(package_source ${CMAKE_CURRENT_LIST_DIR})
set(package_files ${CMAKE_BINARY_DIR}/packaging)

# The icons are the tray icon's own picture, saved at the theme's sizes.
add_executable(morvik-icons ${package_source}/icons.cpp)
target_link_libraries(morvik-icons PRIVATE morvik_ui)
set(icon_sizes 16 22 24 32 48 64 128 256)
set(icon_files)
foreach(size ${icon_sizes})
  list(APPEND icon_files ${package_files}/icons/${size}x${size}/apps/morvik.png)
endforeach()
add_custom_command(OUTPUT ${icon_files} COMMAND morvik-icons ${package_files}/icons DEPENDS morvik-icons
                   COMMENT "Drawing the menu icons" VERBATIM)

add_custom_command(OUTPUT ${package_files}/ding.wav COMMAND morvik-ding ${package_files}/ding.wav
                   DEPENDS morvik-ding VERBATIM)

# Debian keeps the changelog and manual pages compressed, without a time stamp.
configure_file(${package_source}/changelog.in ${package_files}/changelog @ONLY)
configure_file(${package_source}/morvik.1 ${package_files}/morvik.1 @ONLY)
foreach(name changelog morvik.1)
  add_custom_command(OUTPUT ${package_files}/${name}.gz
                     COMMAND sh -c "gzip -9nc \"$1\" > \"$2\"" gzip ${package_files}/${name}
                             ${package_files}/${name}.gz
                     DEPENDS ${package_files}/${name} VERBATIM)
endforeach()

add_custom_target(package-files ALL DEPENDS ${icon_files} ${package_files}/ding.wav ${package_files}/changelog.gz
                                            ${package_files}/morvik.1.gz)

install(TARGETS morvik RUNTIME DESTINATION lib/morvik)
install(PROGRAMS ${package_source}/morvik.sh DESTINATION bin RENAME morvik)
install(FILES ${package_source}/Stocksoft.ini ${package_files}/ding.wav DESTINATION share/morvik)
install(FILES ${package_source}/morvik.desktop DESTINATION share/applications)
install(DIRECTORY ${package_files}/icons/ DESTINATION share/icons/hicolor)
install(FILES ${package_files}/morvik.1.gz DESTINATION share/man/man1)
install(FILES ${package_source}/copyright ${package_source}/README ${package_files}/changelog.gz
        DESTINATION share/doc/morvik)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME morvik)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Morvik client developers")
set(CPACK_PACKAGE_CONTACT "Morvik client developers <maintainers@users.noreply.c-seed-207af269.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop client for the Morvik stock-pick notification service")
# The long description: one text, its lines ended by \n.
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
       "A subscriber signs in with a user number and password. The client then\n"
       "asks the service's server every 20 seconds for a new stock pick, shows\n"
       "each pick in a table, keeps the day's picks and the daily position\n"
       "bulletin in per-user journals, sounds a chime and brings its window back\n"
       "from the tray.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the shared libraries do not tell: the chime player loads PulseAudio's
# client library itself when it first plays, and the windows' Chinese texts
# need a font that has them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libpulse0")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wqy-zenhei | fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_SOURCE_DIR}/out)
include(CPack)

# The package installed, used by an ordinary user and purged (as root only:
# it adds a package and a user to the machine). It builds its own .deb from
# this build with cpack.
if(NOT MORVIK_SANITIZE)
  add_test(NAME package.install_and_purge
           COMMAND bash ${PROJECT_SOURCE_DIR}/tests/package/install_and_purge.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(package.install_and_purge PROPERTIES LABELS package RESOURCE_LOCK morvik_e2e
                                                            SKIP_RETURN_CODE 77 TIMEOUT 200)
endif()
