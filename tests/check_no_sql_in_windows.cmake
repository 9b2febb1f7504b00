# Fails when a file of the windows (src/gui) holds SQL: their queries belong
# in the stores of src/core. SQL here is a string literal with a statement keyword where a
# clause starts, in capitals as the program writes its SQL ("SELECT x",
# "INSERT INTO", "UPDATE t SET", "DELETE FROM", " FROM t", " WHERE ", "ORDER BY"
# and a few more); captions in capitals ("ONLY OPEN (Code 0)", "Please Select
# a Street", "&Select ALL Above") are not SQL.
#
#   cmake -DSOURCE_DIR=.../src -P check_no_sql_in_windows.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "Run with -DSOURCE_DIR=<the src folder>")
endif()


# The SQL of a literal: a keyword where a clause starts (at the literal's start,
# after a blank or an opening bracket) followed by what such a clause holds.
set(name "[A-Za-z_][A-Za-z0-9_]*")
set(sql_patterns
    "(^|[ (])SELECT ([A-Z]+ )?([*]|${name}[,. (=]|${name}$|COUNT|MAX|MIN|SUM|DISTINCT)"
    "(^|[ (])INSERT (OR [A-Z]+ )?INTO "
    "(^|[ (])UPDATE ${name} SET "
    "(^|[ (])DELETE FROM "
    "(^|[ (])FROM ${name}"
    "(^|[ (])WHERE ${name}"
    "(^|[ (])WHERE [(]"
    "(^|[ (])(ORDER|GROUP) BY "
    "(^|[ (])((INNER|LEFT|CROSS) )?JOIN ${name}"
    "(^|[ (])(CREATE|DROP|ALTER) (TABLE|INDEX|TRIGGER|VIEW) "
    "(^|[ (])VALUES ?[(]"
    "(^|[ (])(BEGIN|COMMIT|ROLLBACK)( TRANSACTION| IMMEDIATE)?$"
    "(^|[ (])LIKE [?']"
    "(^| )(AND|OR) ${name} ?(=|<|>|LIKE|IS|IN|BETWEEN)")

# The window files: everything under gui/.
file(GLOB_RECURSE window_files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/gui/*.cpp ${SOURCE_DIR}/gui/*.h)
list(SORT window_files)

set(offenders "")
set(offending_files "")
set(literal_count 0)
foreach(source IN LISTS window_files)
  # One list element a line: ';' and the brackets that CMake lists treat
  # specially stand in for themselves as markers.
  file(READ ${SOURCE_DIR}/${source} text)
  string(REPLACE "\\\\" "<bs><bs>" text "${text}")
  string(REPLACE ";" "<semicolon>" text "${text}")
  string(REPLACE "[" "<open>" text "${text}")
  string(REPLACE "]" "<close>" text "${text}")
  # A quote as a character ('"') or escaped inside a literal is not the end of one.
  string(REPLACE "'\"'" "'<quote>'" text "${text}")
  string(REPLACE "\\\"" "<quote>" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    # The literals of the line, up to a // comment outside them.
    set(rest "${line}")
    while(NOT rest STREQUAL "")
      string(REGEX MATCH "^([^\"/]|/[^/\"])+" before "${rest}")
      string(LENGTH "${before}" skip)
      string(SUBSTRING "${rest}" ${skip} -1 rest)
      if(rest MATCHES "^//" OR rest STREQUAL "")
        break()
      elseif(rest MATCHES "^/")
        string(SUBSTRING "${rest}" 1 -1 rest)
      elseif(rest MATCHES "^\"([^\"]*)\"")
        set(literal "${CMAKE_MATCH_1}")
        string(LENGTH "${CMAKE_MATCH_0}" skip)
        string(SUBSTRING "${rest}" ${skip} -1 rest)
        math(EXPR literal_count "${literal_count} + 1")
        foreach(pattern IN LISTS sql_patterns)
          if(literal MATCHES "${pattern}")
            list(APPEND offenders "${source}:${number}: \"${literal}\"")
            list(APPEND offending_files ${source})
            break()
          endif()
        endforeach()
      else()
        break() # an unterminated literal: it goes on past the line end
      endif()
    endwhile()
  endforeach()
endforeach()

list(LENGTH window_files file_count)
message(STATUS "Checked ${literal_count} string literals in ${file_count} window files "
               "(src/gui).")
if(offenders)
  list(REMOVE_DUPLICATES offending_files)
  list(LENGTH offending_files count)
  list(LENGTH offenders literals)
  list(JOIN offenders "\n  " listed)
  # The markers back to what they stand for.
  string(REPLACE "<semicolon>" ";" listed "${listed}")
  string(REPLACE "<open>" "[" listed "${listed}")
  string(REPLACE "<close>" "]" listed "${listed}")
  string(REPLACE "<quote>" "\\\"" listed "${listed}")
  string(REPLACE "<bs>" "\\" listed "${listed}")
  message(FATAL_ERROR
          "${literals} literal(s) of SQL in ${count} window file(s); move the queries into the "
          "stores of the core half:\n  ${listed}")
endif()
message(STATUS "No SQL in the window files.")
