# The Debian package of the Linux program, made by cpack in a release build (scripts/release.sh):
# Config in /usr/bin, its plugins in /usr/lib/<triplet>/quillmoor-config/plugins, where the
# program finds them from its own place, and the dependencies dpkg-shlibdeps finds in both.
# Two builds of the same commit give the same bytes: the files' times are SOURCE_DATE_EPOCH,
# their owners root, their modes fixed here, and nothing holds a build path.
set(package quillmoor-config)
set(package_docs share/doc/${package})

# Folders 755 whatever the umask of the build.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
install(TARGETS Config RUNTIME DESTINATION ${CONFIG_INSTALL_BINDIR})
set(plugins hardware_host)
if(CONFIG_WITH_QT)
  list(APPEND plugins display_qt)
endif()
# Opened with dlopen, never linked: plain files, not executables.
install(TARGETS ${plugins} LIBRARY DESTINATION ${CONFIG_INSTALL_PLUGINDIR}
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

# The package's changelog and manual page, compressed as Debian keeps them: gzip -n, so that
# neither the file's name nor its time goes in. The changelog's date is that of the last commit
# when SOURCE_DATE_EPOCH gives it, as in a release build.
string(TIMESTAMP CONFIG_RELEASE_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
string(TIMESTAMP CONFIG_RELEASE_DAY "%Y-%m-%d" UTC)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in changelog @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/Config.1.in Config.1 @ONLY)
foreach(page changelog Config.1)
  add_custom_command(OUTPUT ${page}.gz
                     COMMAND gzip -9 -n -c ${page} > ${page}.gz
                     DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/${page}
                     WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endforeach()
add_custom_target(package_pages ALL DEPENDS changelog.gz Config.1.gz)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz ${PROJECT_SOURCE_DIR}/packaging/copyright
        DESTINATION ${package_docs})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/Config.1.gz DESTINATION share/man/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${package})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Quillmoor Games")
set(CPACK_PACKAGE_CONTACT "Quillmoor Games <config@quillmoor.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configuration utility of the 3D game Quillmoor")
# The synopsis is the summary above; this is the text below it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Config is the small dialog that a player runs before starting Quillmoor. It
lists the machine's usable 3D devices, offers full-scene antialiasing where the
chosen device supports it, lists the keyboard and the joysticks, lets the
player remap the game's actions, and on OK writes device.cfg and input.cfg into
the current folder for the game to read. Its texts come from the game's
Config.lan, keyboard.lan and joystick.lan in that folder.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # quillmoor-config_<version>_amd64.deb
# Not "games": that section is for packages with a game in /usr/games.
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Opened only when there: the Vulkan loader, through which the machine's own 3D devices are
# listed (docs/host-hardware.md), and Qt's Wayland platform, for a native window on a Wayland
# desktop (docs/real-window.md).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libvulkan1, qt6-wayland")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
