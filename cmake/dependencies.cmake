# Third-party libraries: JsonCpp and minizip from Debian's source packages
# (fetched by scripts/setup.sh), zlib from libz-mingw-w64-dev, Boost headers
# through an include folder that holds only a link to Debian's headers.
set(DEPS_SOURCE_DIR "${PROJECT_SOURCE_DIR}/.cache/src" CACHE PATH "Unpacked Debian source packages")

# Boost: never put /usr/include itself on the mingw include path.
set(BOOST_LINK_DIR "${CMAKE_BINARY_DIR}/boost-include")
file(MAKE_DIRECTORY "${BOOST_LINK_DIR}")
file(CREATE_LINK /usr/include/boost "${BOOST_LINK_DIR}/boost" SYMBOLIC)
add_library(boost_headers INTERFACE)
target_include_directories(boost_headers SYSTEM INTERFACE "${BOOST_LINK_DIR}")
target_compile_definitions(boost_headers INTERFACE
    _WIN32_WINNT=0x0601 BOOST_ASIO_NO_DEPRECATED_NOT BOOST_ALL_NO_LIB)
target_link_libraries(boost_headers INTERFACE ws2_32 mswsock)

# JsonCpp, static, with its own CMake.
set(BUILD_SHARED_LIBS OFF CACHE BOOL "" FORCE)
set(BUILD_STATIC_LIBS ON CACHE BOOL "" FORCE)
set(BUILD_OBJECT_LIBS OFF CACHE BOOL "" FORCE)
set(JSONCPP_WITH_TESTS OFF CACHE BOOL "" FORCE)
set(JSONCPP_WITH_POST_BUILD_UNITTEST OFF CACHE BOOL "" FORCE)
set(JSONCPP_WITH_PKGCONFIG_SUPPORT OFF CACHE BOOL "" FORCE)
set(JSONCPP_WITH_CMAKE_PACKAGE OFF CACHE BOOL "" FORCE)
add_subdirectory("${DEPS_SOURCE_DIR}/jsoncpp" jsoncpp EXCLUDE_FROM_ALL)
target_compile_options(jsoncpp_static PRIVATE -w)

# zlib, the static archive so that the program needs no zlib1.dll.
set(ZLIB_USE_STATIC_LIBS ON)
find_package(ZLIB REQUIRED)

# minizip's reading side only.
add_library(minizip STATIC
    "${DEPS_SOURCE_DIR}/minizip/unzip.c"
    "${DEPS_SOURCE_DIR}/minizip/ioapi.c")
target_include_directories(minizip SYSTEM PUBLIC "${DEPS_SOURCE_DIR}/minizip")
target_compile_options(minizip PRIVATE -w)
target_link_libraries(minizip PUBLIC ZLIB::ZLIB)

# GoogleTest, built with the same toolchain.
if(BUILD_TESTING)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest googletest EXCLUDE_FROM_ALL)
endif()
