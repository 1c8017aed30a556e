# Every library Lumora builds with, found through its own pkg-config or CMake config file.
# A missing one stops the configuration with the Debian package that provides it, and the
# scripts/deps group that installs it.

find_package(PkgConfig QUIET)
if(NOT PkgConfig_FOUND)
  message(FATAL_ERROR "pkg-config was not found. Install the Debian package pkg-config "
    "(or run: scripts/deps build).")
endif()

# A library through its pkg-config file, as the imported target `target` (the name the build
# links), or a stop that names `debian_package` and the deps group.
function(lumora_pkg_config target module debian_package group)
  string(MAKE_C_IDENTIFIER "LUMORA_PC_${module}" prefix)
  pkg_check_modules(${prefix} QUIET IMPORTED_TARGET GLOBAL ${module})
  if(NOT ${prefix}_FOUND)
    message(FATAL_ERROR "${module} was not found (pkg-config ${module}). Install the Debian "
      "package ${debian_package} (or run: scripts/deps ${group}).")
  endif()
  if(NOT TARGET ${target})
    add_library(${target} INTERFACE IMPORTED GLOBAL)
    target_link_libraries(${target} INTERFACE PkgConfig::${prefix})
  endif()
endfunction()

# A library through its CMake config file, or a stop that names the Debian packages that
# provide it and, for an optional part, the option that leaves the part out.
function(lumora_config package debian_packages group)
  find_package(${package} CONFIG QUIET)
  if(NOT ${package}_FOUND)
    set(without "")
    if(ARGC GREATER 3)
      set(without ", or configure with -D${ARGV3}=OFF")
    endif()
    message(FATAL_ERROR "${package} was not found (no ${package}Config.cmake). Install the "
      "Debian package(s) ${debian_packages} (or run: scripts/deps ${group})${without}.")
  endif()
endfunction()

lumora_pkg_config(PkgConfig::SDL2 sdl2 libsdl2-dev build)
lumora_pkg_config(SQLite::SQLite3 sqlite3 libsqlite3-dev build)
lumora_pkg_config(Freetype::Freetype freetype2 libfreetype-dev build)
lumora_pkg_config(PNG::PNG libpng libpng-dev build)
lumora_config(CLI11 libcli11-dev build)
find_package(Threads REQUIRED)

if(LUMORA_TESTS)
  lumora_config(GTest "libgtest-dev libgmock-dev" test LUMORA_TESTS)
endif()
if(LUMORA_BENCH)
  lumora_config(benchmark libbenchmark-dev bench LUMORA_BENCH)
endif()
