# Copies the run-time files (runtime/) beside the programs without undoing a
# player's work: the game writes into some of them (a level file saved under
# its own name, the names of its high-score table, settings edited by hand).
#
#   cmake -DFROM=<runtime folder> -DTO=<bin folder> -DRECORD=<record file> -P copyruntime.cmake
#
# RECORD lists the SHA-256 of every file as it was last copied. A copy in TO is
# replaced by the shipped file only while it is absent or still what was
# copied; a copy changed since is kept, with a line saying so. A file no longer
# shipped goes, unless it was changed. Without a record (a tree built before
# there was one) every copy that differs from the shipped file counts as
# changed.
cmake_minimum_required(VERSION 3.21)
foreach(var FROM TO RECORD)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "copyruntime.cmake: ${var} is not set")
  endif()
endforeach()

# The record: one line per file, "<sha256> <path relative to TO>". A file's
# recorded hash is kept in was_<MD5 of its path>, as paths hold spaces.
set(recorded "")
if(EXISTS "${RECORD}")
  file(STRINGS "${RECORD}" lines)
  foreach(line IN LISTS lines)
    string(LENGTH "${line}" length)
    if(length LESS 66)
      continue()
    endif()
    string(SUBSTRING "${line}" 0 64 hash)
    string(SUBSTRING "${line}" 65 -1 name)
    string(MD5 key "${name}")
    set(was_${key} "${hash}")
    list(APPEND recorded "${name}")
  endforeach()
endif()

set(record "")
file(GLOB_RECURSE shipped RELATIVE "${FROM}" LIST_DIRECTORIES false "${FROM}/*")
list(SORT shipped)
foreach(name IN LISTS shipped)
  file(SHA256 "${FROM}/${name}" new)
  string(MD5 key "${name}")
  set(copy "${TO}/${name}")
  # The hash recorded for the copy: the new one once copied, else the last
  # copy's (so that, should the player undo a change, the shipped file comes
  # back), else none.
  set(keep "${new}")
  set(last "")
  if(DEFINED was_${key})
    set(last "${was_${key}}")
  endif()
  set(failed 0)
  if(NOT EXISTS "${copy}")
    get_filename_component(folder "${copy}" DIRECTORY)
    file(MAKE_DIRECTORY "${folder}")
    file(COPY_FILE "${FROM}/${name}" "${copy}" RESULT failed)
  elseif(IS_DIRECTORY "${copy}")
    message(WARNING "Kept ${copy}: a folder where ${FROM}/${name} goes")
    set(keep "${last}")
  else()
    file(SHA256 "${copy}" now)
    if(NOT now STREQUAL new)
      if(NOT last STREQUAL "" AND now STREQUAL last)
        file(COPY_FILE "${FROM}/${name}" "${copy}" RESULT failed)
      else()
        message(STATUS "Kept ${copy}: changed since it was copied; the shipped file is ${FROM}/${name}")
        set(keep "${last}")
      endif()
    endif()
  endif()
  # A copy that could not be written (a read-only file) stays as it was, and
  # so does its record; the build goes on.
  if(NOT failed STREQUAL "0")
    message(WARNING "Could not copy ${FROM}/${name} to ${copy}: ${failed}")
    set(keep "${last}")
  endif()
  if(NOT keep STREQUAL "")
    string(APPEND record "${keep} ${name}\n")
  endif()
endforeach()

# Copies of files no longer shipped go, unless they were changed.
foreach(name IN LISTS recorded)
  if(name IN_LIST shipped OR NOT EXISTS "${TO}/${name}")
    continue()
  endif()
  file(SHA256 "${TO}/${name}" now)
  string(MD5 key "${name}")
  if(now STREQUAL "${was_${key}}")
    file(REMOVE "${TO}/${name}")
  else()
    message(STATUS "Kept ${TO}/${name}: no longer shipped, but changed since it was copied")
  endif()
endforeach()

file(WRITE "${RECORD}.new" "${record}")
file(RENAME "${RECORD}.new" "${RECORD}")
