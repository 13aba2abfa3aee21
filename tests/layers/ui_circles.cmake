# Fails when the include graph of src/ui closes a circle that does not pass through the hub, or
# when the hub's spokes are not the documented ones. A unit is a header with its .cpp; it
# depends on every unit whose header either of them includes. The windows reach one another
# through the global window pointers and the viewer state on TMainForm, so every unit may
# include the hub (mainwin/mainform.h), and mainform.cpp includes the commands it dispatches
# to: the one circle allowed is that star. The hub's header itself includes nothing of ui/,
# and outside mainwin/ only the units whose state lives on TMainForm include it (Find all's window
# is still made with MainForm as its owner).
cmake_minimum_required(VERSION 3.25)
set(hub mainwin/mainform)
set(spokes search/find_all search/find_text search/locate_file viewer/view_slots)
string(REPLACE ";" ", " spokesText "${spokes}")

file(GLOB_RECURSE ui_files RELATIVE "${UI_DIR}" "${UI_DIR}/*.h" "${UI_DIR}/*.cpp")
set(units "")
foreach(relative IN LISTS ui_files)
    string(REGEX REPLACE "\\.(h|cpp)$" "" unit "${relative}")
    list(APPEND units "${unit}")
    file(STRINGS "${UI_DIR}/${relative}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"ui/")
    foreach(line IN LISTS includes)
        string(REGEX REPLACE "^[^\"]*\"ui/([^\"]+)\\.h\".*$" "\\1" included "${line}")
        if(NOT included STREQUAL unit)
            list(APPEND "needs_${unit}" "${included}")
        endif()
    endforeach()
endforeach()
list(REMOVE_DUPLICATES units)

set(offenders "")
file(STRINGS "${UI_DIR}/${hub}.h" hubIncludes REGEX "^[ \t]*#[ \t]*include[ \t]*\"ui/")
foreach(line IN LISTS hubIncludes)
    list(APPEND offenders "${hub}.h: ${line} (the hub's header includes nothing of ui/)")
endforeach()

foreach(unit IN LISTS units)
    if(NOT unit MATCHES "^mainwin/" AND "${hub}" IN_LIST "needs_${unit}"
       AND NOT unit IN_LIST spokes)
        list(APPEND offenders "${unit} -> ${hub} (outside mainwin/ only ${spokesText} include the hub)")
    endif()
endforeach()

# Without the hub the graph has no circle: take away, round by round, every unit that needs
# none of those left; whatever stays lies on a circle or leads into one.
set(left ${units})
list(REMOVE_ITEM left "${hub}")
while(TRUE)
    set(leaves "")
    foreach(unit IN LISTS left)
        set(needsLeft FALSE)
        foreach(needed IN LISTS "needs_${unit}")
            if(needed IN_LIST left)
                set(needsLeft TRUE)
                break()
            endif()
        endforeach()
        if(NOT needsLeft)
            list(APPEND leaves "${unit}")
        endif()
    endforeach()
    if(NOT leaves)
        break()
    endif()
    list(REMOVE_ITEM left ${leaves})
endwhile()
foreach(unit IN LISTS left)
    set(within "")
    foreach(needed IN LISTS "needs_${unit}")
        if(needed IN_LIST left)
            list(APPEND within "${needed}")
        endif()
    endforeach()
    list(JOIN within ", " within)
    list(APPEND offenders "${unit} -> ${within} (on or into a circle that does not pass through the hub)")
endforeach()

if(offenders)
    list(JOIN offenders "\n" text)
    message(FATAL_ERROR "the ui layer's includes close circles besides the hub's star:\n${text}")
endif()
list(LENGTH units count)
message(STATUS "${count} ui units: the one circle is the star around ${hub}")
