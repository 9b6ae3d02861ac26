# The copy of the run-time files beside the programs (cmake/copyruntime.cmake)
# on a folder of its own: a copy the player changed stays, an unchanged copy
# takes the new shipped file, an absent one is made, one no longer shipped goes.
#
#   cmake -DSCRIPT=<copyruntime.cmake> -DWORK=<empty scratch folder> -P test_copyruntime.cmake
cmake_minimum_required(VERSION 3.21)
set(failures 0)

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/runtime" "${WORK}/bin")

function(ship name text)
  file(WRITE "${WORK}/runtime/${name}" "${text}")
endfunction()

function(play name text)
  file(WRITE "${WORK}/bin/${name}" "${text}")
endfunction()

# Runs the copy; its output goes to `output`.
function(copyfiles)
  execute_process(COMMAND "${CMAKE_COMMAND}" "-DFROM=${WORK}/runtime" "-DTO=${WORK}/bin"
                          "-DRECORD=${WORK}/record" -P "${SCRIPT}"
                  OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE code)
  if(NOT code EQUAL 0)
    message(SEND_ERROR "the copy failed (${code}): ${out}")
  endif()
  set(output "${out}" PARENT_SCOPE)
endfunction()

# Checks each "<name>=<text>" of the copies ("<name>=" for an absent copy).
function(expectcopies step)
  foreach(pair IN LISTS ARGN)
    string(FIND "${pair}" "=" at)
    string(SUBSTRING "${pair}" 0 ${at} name)
    math(EXPR at "${at} + 1")
    string(SUBSTRING "${pair}" ${at} -1 want)
    set(have "")
    if(EXISTS "${WORK}/bin/${name}")
      file(READ "${WORK}/bin/${name}" have)
    endif()
    if(NOT have STREQUAL want)
      message(SEND_ERROR "${step}: bin/${name} holds \"${have}\", not \"${want}\"")
    endif()
  endforeach()
endfunction()

# Checks which copies the output names as kept.
function(expectkept step)
  string(REGEX MATCHALL "Kept [^\n:]*" lines "${output}")
  set(kept "")
  foreach(line IN LISTS lines)
    string(REPLACE "Kept ${WORK}/bin/" "" name "${line}")
    list(APPEND kept "${name}")
  endforeach()
  if(NOT kept STREQUAL "${ARGN}")
    message(SEND_ERROR "${step}: kept \"${kept}\", not \"${ARGN}\"\n${output}")
  endif()
endfunction()

# A fresh build: every copy is made, subfolders and spaces included.
ship("game.ini" "lives=3")
ship("levels/Default.lvl" "level set 1")
ship("levels/Old.lvl" "old set")
ship("data/font d.png" "font 1")
copyfiles()
expectcopies("first build" "game.ini=lives=3" "levels/Default.lvl=level set 1" "levels/Old.lvl=old set"
             "data/font d.png=font 1")
expectkept("first build")

# The player edits the settings and deletes a picture; the next build, after
# the shipped files changed, keeps the edit and restores the rest.
play("game.ini" "lives=5")
file(REMOVE "${WORK}/bin/data/font d.png")
ship("game.ini" "lives=3\nstars=1")
ship("levels/Default.lvl" "level set 2")
file(REMOVE "${WORK}/runtime/levels/Old.lvl")
ship("levels/New.lvl" "new set")
copyfiles()
expectcopies("shipped files changed" "game.ini=lives=5" "levels/Default.lvl=level set 2" "levels/Old.lvl="
             "levels/New.lvl=new set" "data/font d.png=font 1")
expectkept("shipped files changed" "game.ini")

# Kept however often the shipped file changes; a copy the player saved over,
# no longer shipped, stays too.
ship("game.ini" "lives=4")
play("levels/New.lvl" "my levels")
file(REMOVE "${WORK}/runtime/levels/New.lvl")
copyfiles()
expectcopies("built again" "game.ini=lives=5" "levels/New.lvl=my levels" "levels/Default.lvl=level set 2")
expectkept("built again" "game.ini" "levels/New.lvl")

# A copy the player changed back to what was last copied follows the shipped
# file again.
play("game.ini" "lives=3")
copyfiles()
expectcopies("change undone" "game.ini=lives=4")
expectkept("change undone")

# Without a record, a copy that differs from the shipped file is the player's.
file(REMOVE "${WORK}/record")
play("levels/Default.lvl" "saved by the player")
copyfiles()
expectcopies("no record" "levels/Default.lvl=saved by the player" "game.ini=lives=4")
expectkept("no record" "levels/Default.lvl")

file(REMOVE_RECURSE "${WORK}")
