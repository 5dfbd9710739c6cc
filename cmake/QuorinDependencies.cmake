# Every outside library comes from a Debian package; scripts/setup installs them.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

pkg_check_modules(JavaScriptCore REQUIRED IMPORTED_TARGET javascriptcoregtk-4.1)
pkg_check_modules(UriParser REQUIRED IMPORTED_TARGET liburiparser)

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
