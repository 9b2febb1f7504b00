# Fails when a window file (src/gui) names a table column in a string literal:
# windows reach columns through the stores' column constants or typed record
# fields, so that a renamed column breaks the build instead of a window.
# Two rules: a column name that cannot be a caption (Complaint_ID, CrewCode,
# ...) may not stand in any literal; any column name may not be the literal
# handed to value(), setValue(), bind(), isNull() or currentValue().
#
#   cmake -DSOURCE_DIR=.../src -P check_column_literals.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "Run with -DSOURCE_DIR=<the src folder>")
endif()

set(distinct_columns
    Complaint_ID Complaint_Date Address_Num Inspection_Date Complaint_Note Local_ID LastUpDated
    WO_Number ComplaintNumber CrewCode StartDate NumberStaff Date_Closed ReinspectDate
    IsStormDamage PELO_IDs WO_Note PELO_Location StreetName Tree_ID Address_Number
    Date_Inventoried Common_Name Botanical_Name StumpGrind CableBrace OtherTask1 OtherTask2
    StumpGrinder DumpTruck AerialLift PoliceDetail OverheadWire Overhead_Other Other_Equip)
set(word_columns Street NMI Description Contact Status Priority Duration Completed Code ID
    Address Side Species DBH Condition Prune Remove Plant Mulch Fertilize Chipper Crew Contract)

list(JOIN distinct_columns "|" distinct)
list(JOIN word_columns "|" words)
set(any_literal "(u8?)?\"(${distinct})\"")
set(bound_literal "(value|setValue|bind|isNull|currentValue)[(] *(u8?)?\"(${distinct}|${words})\"")

file(GLOB_RECURSE window_files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/gui/*.cpp ${SOURCE_DIR}/gui/*.h)
list(SORT window_files)
set(offenders "")
foreach(source IN LISTS window_files)
  file(STRINGS ${SOURCE_DIR}/${source} lines)
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    # A trailing comment says nothing to the compiler.
    string(REGEX REPLACE "(^|[ \t])//.*$" "" code "${line}")
    if(code MATCHES "${any_literal}" OR code MATCHES "${bound_literal}")
      string(STRIP "${line}" shown)
      list(APPEND offenders "  ${source}:${number}: ${shown}")
    endif()
  endforeach()
endforeach()

if(offenders)
  list(LENGTH offenders count)
  list(JOIN offenders "\n" listing)
  message(FATAL_ERROR "${count} column names typed as strings in window files "
                      "(use the store's column constants or record fields):\n${listing}")
endif()
message(STATUS "No column names typed as strings in ${SOURCE_DIR}/gui")
