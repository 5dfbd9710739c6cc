# Every outside library comes from a Debian package; scripts/setup installs them.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

# Each is found once, here, and named by one target everywhere.
pkg_check_modules(JavaScriptCore REQUIRED IMPORTED_TARGET javascriptcoregtk-4.1)
pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc)
pkg_check_modules(UriParser REQUIRED IMPORTED_TARGET liburiparser)
pkg_check_modules(Plist REQUIRED IMPORTED_TARGET libplist-2.0)
pkg_check_modules(LibUUID REQUIRED IMPORTED_TARGET uuid)
pkg_check_modules(FFmpeg REQUIRED IMPORTED_TARGET libavformat libavcodec libavutil libswresample libswscale)
# poppler's own classes (libpoppler-private-dev): its C++ wrapper reads a
# page's text at a fixed resolution, which loses the text of crowded pages.
pkg_check_modules(Poppler REQUIRED IMPORTED_TARGET poppler)
find_package(OpenSSL REQUIRED)
find_package(CURL REQUIRED)
find_package(nlohmann_json 3 REQUIRED)

# The host declares and calls engine functions that the library exports
# without a public header (platform/js/Runtime.cpp): a library without them
# would fail only when the host is linked, or load with a symbol missing.
include(CheckFunctionExists)
set(CMAKE_REQUIRED_LIBRARIES PkgConfig::JavaScriptCore)
foreach(function IN ITEMS JSGlobalContextSetUnhandledRejectionCallback JSContextGroupSetExecutionTimeLimit)
  check_function_exists(${function} QUORIN_ENGINE_EXPORTS_${function})
  if(NOT QUORIN_ENGINE_EXPORTS_${function})
    message(FATAL_ERROR "The JavaScript engine's library (javascriptcoregtk-4.1 ${JavaScriptCore_VERSION}) does not "
                        "export ${function}, which the host declares itself and calls (platform/js/Runtime.cpp). "
                        "The host needs a JavaScriptCore that exports it, such as Debian 12's "
                        "libjavascriptcoregtk-4.1-dev.")
  endif()
endforeach()
unset(CMAKE_REQUIRED_LIBRARIES)

find_path(ASIO_INCLUDE_DIR asio.hpp REQUIRED)
add_library(quorin_asio INTERFACE)
target_include_directories(quorin_asio SYSTEM INTERFACE ${ASIO_INCLUDE_DIR})
# Asio decides between aligned_alloc and operator new from a macro of the
# standard library's configuration, which is not yet defined in a source file
# that includes Asio before any standard header; fixing the choice keeps every
# translation unit's allocation and release functions the same.
target_compile_definitions(quorin_asio INTERFACE ASIO_STANDALONE ASIO_NO_DEPRECATED ASIO_HAS_STD_ALIGNED_ALLOC=1)
target_link_libraries(quorin_asio INTERFACE Threads::Threads)

if(QUORIN_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(QUORIN_BUILD_BENCHMARKS)
  find_package(benchmark REQUIRED)
endif()
