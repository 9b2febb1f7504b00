# Fails when a source file outside the two that may opens a database file with
# anything but SQLite. Closing any descriptor of a file drops every lock the
# process holds on it, those of SQLite's open connections included, and then
# another program deletes the write-ahead log under them: acknowledged saves
# are lost. Only data/databasefiles.cpp looks into a database file itself
# (and only when no connection has it open); the Access reader reads Jet
# files, which SQLite never opens.
#
# A file is refused when it both opens files (QFile, QSaveFile, std::fstream,
# fopen, open(), a file copy) and names a database file (korvaPath(),
# streetsPath(), peloPath() or a literal "KORVA.MDB", "Streets.MDB",
# "PELO.MDB", in any letter case).
#
#   cmake -DSOURCE_DIR=.../src -P check_database_files.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "Run with -DSOURCE_DIR=<the src folder>")
endif()

set(allowed "databasefiles.cpp" "mdbreader.cpp")
set(opens "QFile [A-Za-z_]+[({]|QFile::copy|QFile::open|QSaveFile|std::[io]?fstream|fopen[(]|[ (=!]::open[(]|QFile[(]")
set(names "(korva|streets|pelo)Path[(]|\"[^\"]*([Kk][Oo][Rr][Vv][Aa]|[Ss][Tt][Rr][Ee][Ee][Tt][Ss]|[Pp][Ee][Ll][Oo])[.][Mm][Dd][Bb]")

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.cpp)
set(offenders "")
foreach(source IN LISTS sources)
  get_filename_component(name ${source} NAME)
  if(name IN_LIST allowed)
    continue()
  endif()
  file(READ ${SOURCE_DIR}/${source} text)
  if(text MATCHES "${opens}" AND text MATCHES "${names}")
    list(APPEND offenders ${source})
  endif()
endforeach()

if(offenders)
  list(JOIN offenders "\n  " shown)
  message(FATAL_ERROR "These files both open files and name a database file; read a database "
                      "only through SQLite (data::Database), and a file's kind only through "
                      "data::fileKind():\n  ${shown}")
endif()
message(STATUS "No file but databasefiles.cpp and the Access reader opens a database file.")
