# The Debian package: `make package` (or `cpack` in a build folder) writes
# lumora_<version>_<arch>.deb of everything the install rules put under the prefix.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lumora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Lumora developers")
set(CPACK_PACKAGE_CONTACT ${LUMORA_PACKAGE_MAINTAINER})
# A Debian package installs under /usr, whatever prefix the build folder has for cmake --install.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# A package holds stripped programs; their debugging information stays in the build folder.
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${LUMORA_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${LUMORA_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
# Control files and data owned by root with the usual modes, whatever the builder's umask.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "analyser of the draw history of a pick-5-of-35 lottery")
# The summary above is the first line of the control file's description; this text follows it
# (CPack indents it and marks the empty line between the paragraphs).
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"Lumora studies the draw history of a lottery game in which five different
numbers from 1 to 35 are drawn at each draw. It shows ten windows of charts
and tables in the style of a 1990s desktop: frequency, regression and
conjunction analysis, an overdue chart, a frequency chart and a trend graph
over the whole history, patterns, a skipping habit table, data entry of a new
draw and a random ticket.

The history is kept in one SQLite database. The built-in history is sample
data; lumora-data imports the results of a real game as lotteries publish
them and prints the figures behind every chart. lumora-shot runs the program
without a display, driven by a script.")

include(CPack)
