# Every outside library comes from a Debian package (scripts/packages.txt).
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(CURL REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)
find_package(fmt REQUIRED)
find_package(CLI11 REQUIRED)
find_package(box2d 2.4 REQUIRED)
find_package(SDL2 REQUIRED)
find_package(SDL2_image REQUIRED)
find_package(SDL2_ttf REQUIRED)
find_package(SDL2_mixer REQUIRED)
if(LEAPGRID_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(LEAPGRID_BENCHMARKS)
  find_package(benchmark REQUIRED)
endif()

# cpp-httplib ships no CMake package on Debian. Debian builds it as a library
# (libcpp-httplib.so) whose header only declares; link it when it is there.
find_path(HTTPLIB_INCLUDE_DIR httplib.h REQUIRED)
find_library(HTTPLIB_LIBRARY cpp-httplib)
add_library(httplib::httplib INTERFACE IMPORTED)
target_include_directories(httplib::httplib INTERFACE ${HTTPLIB_INCLUDE_DIR})
target_compile_definitions(httplib::httplib INTERFACE CPPHTTPLIB_OPENSSL_SUPPORT CPPHTTPLIB_ZLIB_SUPPORT)
target_link_libraries(httplib::httplib INTERFACE OpenSSL::SSL OpenSSL::Crypto ZLIB::ZLIB Threads::Threads)
if(HTTPLIB_LIBRARY)
  target_link_libraries(httplib::httplib INTERFACE ${HTTPLIB_LIBRARY})
endif()

# libpq (PostgreSQL's client library) for the services' PostgreSQL storage.
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBPQ REQUIRED IMPORTED_TARGET libpq)
add_library(PostgreSQL::libpq ALIAS PkgConfig::LIBPQ)

# libargon2 for the backend's password hashes.
pkg_check_modules(ARGON2 REQUIRED IMPORTED_TARGET libargon2)
add_library(Argon2::argon2 ALIAS PkgConfig::ARGON2)

# FFmpeg's libraries: tutorial videos are decoded (platform/video) and our own
# are encoded (tools/video) with them. One target for all five.
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libavutil libswscale libswresample)
add_library(FFmpeg::ffmpeg ALIAS PkgConfig::FFMPEG)
