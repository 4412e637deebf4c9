# Installation of libpimconv: the headers under include/pimconv (included as
# "manager/SMLParseManager.h", as inside the tree), the static library, a
# CMake package (find_package(pimconv) gives the target pimconv::pimconv)
# and a pkg-config file. Both package files are relocatable, so
# `cmake --install build --prefix DIR` works for any DIR.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(PIMCONV_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/pimconv)

set_target_properties(pimconv_lib PROPERTIES EXPORT_NAME pimconv)
set_property(TARGET pimconv_lib PROPERTY INTERFACE_INCLUDE_DIRECTORIES
  "$<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/src>"
  "$<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/pimconv>")
target_compile_features(pimconv_lib PUBLIC cxx_std_20)

# A sanitized library needs the sanitizer run-time in the program that links
# it; inside the tree the global link options already bring it.
set(PIMCONV_PC_LINK_OPTIONS "")
if(PIMCONV_SANITIZE)
  target_link_options(pimconv_lib INTERFACE "$<INSTALL_INTERFACE:-fsanitize=address,undefined>")
  set(PIMCONV_PC_LINK_OPTIONS " -fsanitize=address,undefined")
endif()

install(TARGETS pimconv_lib EXPORT pimconvTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/pimconv)
# Every header but the converters' private ones: the public headers include
# their neighbours across the folders.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/src/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/pimconv
  FILES_MATCHING PATTERN "*.h" PATTERN "*_p.h" EXCLUDE)
install(EXPORT pimconvTargets NAMESPACE pimconv:: DESTINATION ${PIMCONV_INSTALL_CMAKEDIR})

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/pimconvConfig.cmake.in
  ${PROJECT_BINARY_DIR}/pimconvConfig.cmake INSTALL_DESTINATION ${PIMCONV_INSTALL_CMAKEDIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/pimconvConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/pimconvConfig.cmake ${PROJECT_BINARY_DIR}/pimconvConfigVersion.cmake
  DESTINATION ${PIMCONV_INSTALL_CMAKEDIR})

# pkg-config: the prefix is found from where the .pc file lies.
file(RELATIVE_PATH PIMCONV_PC_TO_PREFIX "/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/")
configure_file(${PROJECT_SOURCE_DIR}/cmake/pimconv.pc.in ${PROJECT_BINARY_DIR}/pimconv.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/pimconv.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# The tool's data: the example configuration, capability file, profiles and
# record schemas.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/config/ DESTINATION ${CMAKE_INSTALL_DATADIR}/pimconv/config)
