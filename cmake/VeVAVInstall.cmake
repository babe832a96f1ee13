# Installs the component as a package other programs use:
#
#   <prefix>/lib/libvevav.a
#   <prefix>/include/vevav/VeVAV.h             the one header a host includes
#   <prefix>/include/vevav/<folder>/*.h        every library header, in its folder
#   <prefix>/lib/cmake/VeVAV/                  find_package(VeVAV) -> VeVAV::vevav
#   <prefix>/lib/pkgconfig/vevav.pc            pkg-config --cflags --libs vevav
#
# Library headers include each other as "document/VeVAV.h", so the installed target puts both
# <prefix>/include/vevav (first, so those names find our headers) and <prefix>/include (for
# <vevav/VeVAV.h>) on the include path. Every path
# written into the package files is relative to the files themselves: the tree works wherever it
# is installed or moved to.

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(VEVAV_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/VeVAV)

# The host-facing header: the component and every shape and connector header.
file(GLOB VEVAV_SHAPE_HEADERS CONFIGURE_DEPENDS
     RELATIVE ${PROJECT_SOURCE_DIR}/src
     ${PROJECT_SOURCE_DIR}/src/shapes/*.h
     ${PROJECT_SOURCE_DIR}/src/connectors/*.h)
list(SORT VEVAV_SHAPE_HEADERS)
set(VEVAV_UMBRELLA_INCLUDES "#include \"document/VeVAV.h\"\n")
foreach(header ${VEVAV_SHAPE_HEADERS})
  string(APPEND VEVAV_UMBRELLA_INCLUDES "#include \"${header}\"\n")
endforeach()
configure_file(${PROJECT_SOURCE_DIR}/cmake/VeVAV.h.in
               ${PROJECT_BINARY_DIR}/include/vevav/VeVAV.h @ONLY)

# In the build tree <vevav/VeVAV.h> works as well, for programs that add this project as a
# subdirectory and link VeVAV::vevav.
target_include_directories(vevav PUBLIC
  $<BUILD_INTERFACE:${PROJECT_BINARY_DIR}/include>
  $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/vevav>
  $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
add_library(VeVAV::vevav ALIAS vevav)

install(TARGETS vevav EXPORT VeVAVTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/src/
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vevav
        FILES_MATCHING PATTERN "*.h")
install(FILES ${PROJECT_BINARY_DIR}/include/vevav/VeVAV.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vevav)

install(EXPORT VeVAVTargets
        NAMESPACE VeVAV::
        DESTINATION ${VEVAV_CMAKE_DIR})
# The Qt this library was built against is the oldest a host may bring.
set(VEVAV_QT_MIN_VERSION ${Qt6_VERSION_MAJOR}.${Qt6_VERSION_MINOR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/VeVAVConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/VeVAVConfig.cmake
                              INSTALL_DESTINATION ${VEVAV_CMAKE_DIR})
# Before 1.0 a new minor version may change the interface.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/VeVAVConfigVersion.cmake
                                 COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/VeVAVConfig.cmake
              ${PROJECT_BINARY_DIR}/VeVAVConfigVersion.cmake
        DESTINATION ${VEVAV_CMAKE_DIR})

# pkg-config: paths relative to the .pc file itself unless the install folders are absolute.
set(VEVAV_PC_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}" OR IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
  set(VEVAV_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
  set(VEVAV_PC_LIBDIR "${CMAKE_INSTALL_FULL_LIBDIR}")
  set(VEVAV_PC_INCLUDEDIR "${CMAKE_INSTALL_FULL_INCLUDEDIR}")
else()
  file(RELATIVE_PATH pc_to_prefix /root/${VEVAV_PC_DIR} /root)
  string(REGEX REPLACE "/$" "" pc_to_prefix "${pc_to_prefix}")
  set(VEVAV_PC_PREFIX "\${pcfiledir}/${pc_to_prefix}")
  set(VEVAV_PC_LIBDIR "\${prefix}/${CMAKE_INSTALL_LIBDIR}")
  set(VEVAV_PC_INCLUDEDIR "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}")
endif()
configure_file(${PROJECT_SOURCE_DIR}/cmake/vevav.pc.in ${PROJECT_BINARY_DIR}/vevav.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/vevav.pc DESTINATION ${VEVAV_PC_DIR})
