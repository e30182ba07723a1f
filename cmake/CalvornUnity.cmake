# Batched compiles (CALVORN_UNITY). Most of a source's compile is reading the
# same headers again: a batch of sources of one folder compiled as one
# translation unit reads them once. calvorn_unity(<target>) replaces the
# target's C++ sources by batches of at most CALVORN_UNITY_BATCH sources of
# one folder each, once the folder's CMakeLists.txt has set every source's
# properties. A source with compile options, definitions or include folders
# of its own is compiled alone, and so is one marked
# SKIP_UNITY_BUILD_INCLUSION (one that a program must link only when it asks
# for it, such as a replacement of the global allocation functions).
#
# calvorn_unity(<target> [BATCH <n>] [BY_LAYER]): BATCH sets the most sources
# of a batch for this target. BY_LAYER also keeps apart the sources whose
# includes reach different layers (platform, engine, xq, gui, game), for a
# library whose programs link only some of its objects: a program links an
# object whole, so a batch of one layer's helpers brings no higher layer's
# code into a lower layer's program.
#
# Each batch is a file in the build folder that includes its sources by their
# path below the project, so that the compile is the same in every clone and
# ccache hits across clones. Errors and debug information name the sources
# themselves.
#
# Sources of one batch share a translation unit: two files of one folder must
# not both define a name in an anonymous namespace, as `static` or as a
# macro. The batches follow the folder's sorted file names, so a new file can
# bring two others into one batch; keep each folder's file-local names
# distinct.

set(CALVORN_UNITY_BATCH 8 CACHE STRING "Most sources of one folder compiled as one translation unit (CALVORN_UNITY)")

set(CALVORN_UNITY_TEST_BATCH 32 CACHE STRING
    "Most test files of one folder compiled as one translation unit (CALVORN_UNITY)")

function(calvorn_unity target)
  cmake_parse_arguments(PARSE_ARGV 1 _arg "BY_LAYER" "BATCH" "")
  if(NOT _arg_BATCH)
    set(_arg_BATCH ${CALVORN_UNITY_BATCH})
  endif()
  if(CALVORN_UNITY)
    cmake_language(
      EVAL CODE
      "cmake_language(DEFER CALL _calvorn_unity_batch [==[${target}]==] ${_arg_BATCH} ${_arg_BY_LAYER})")
  endif()
endfunction()

# The highest layer that a source's includes reach, directly or through the
# headers of its own folder that it includes and the sources beside those
# headers (what the program will link with it), at any depth.
function(_calvorn_source_layer path out)
  set(_layers platform engine xq gui game)
  list(JOIN _layers "|" _layer_names)
  set(_rank 0)
  get_filename_component(_dir "${path}" DIRECTORY)
  file(RELATIVE_PATH _dir_relative "${PROJECT_SOURCE_DIR}" "${_dir}")
  set(_pending "${path}")
  set(_seen "")
  while(_pending)
    list(POP_FRONT _pending _file)
    list(APPEND _seen "${_file}")
    file(STRINGS "${_file}" _lines REGEX "^#include \"")
    foreach(_line IN LISTS _lines)
      if(NOT _line MATCHES "^#include \"([^\"]+)\"")
        continue()
      endif()
      set(_include "${CMAKE_MATCH_1}")
      if(_include MATCHES "^(${_layer_names})/")
        list(FIND _layers ${CMAKE_MATCH_1} _found)
        if(_found GREATER _rank)
          set(_rank ${_found})
        endif()
      elseif(_include MATCHES "^${_dir_relative}/" AND EXISTS "${PROJECT_SOURCE_DIR}/${_include}")
        set(_header "${PROJECT_SOURCE_DIR}/${_include}")
        string(REGEX REPLACE "\\.h$" ".cpp" _beside "${_header}")
        foreach(_next IN ITEMS "${_header}" "${_beside}")
          if(EXISTS "${_next}" AND NOT _next IN_LIST _seen AND NOT _next IN_LIST _pending)
            list(APPEND _pending "${_next}")
          endif()
        endforeach()
      endif()
    endforeach()
  endwhile()
  list(GET _layers ${_rank} _layer)
  set(${out} ${_layer} PARENT_SCOPE)
endfunction()

function(_calvorn_unity_batch target batch_size by_layer)
  get_target_property(_sources ${target} SOURCES)
  get_target_property(_source_dir ${target} SOURCE_DIR)
  set(_kept "")
  set(_folders "")
  foreach(_source IN LISTS _sources)
    if(IS_ABSOLUTE "${_source}")
      set(_path "${_source}")
    else()
      set(_path "${_source_dir}/${_source}")
    endif()
    file(RELATIVE_PATH _relative "${PROJECT_SOURCE_DIR}" "${_path}")
    set(_alone FALSE)
    if(NOT _relative MATCHES "\\.cpp$" OR _relative MATCHES "^\\.\\./" OR _relative MATCHES "^build/")
      set(_alone TRUE)
    endif()
    foreach(_property COMPILE_OPTIONS COMPILE_DEFINITIONS COMPILE_FLAGS INCLUDE_DIRECTORIES GENERATED
                      SKIP_UNITY_BUILD_INCLUSION)
      get_source_file_property(_value "${_path}" ${_property})
      if(_value)
        set(_alone TRUE)
      endif()
    endforeach()
    if(_alone)
      list(APPEND _kept "${_source}")
      continue()
    endif()
    get_filename_component(_folder "${_relative}" DIRECTORY)
    if(by_layer)
      _calvorn_source_layer("${_path}" _layer)
      string(APPEND _folder "_${_layer}")
    endif()
    string(MAKE_C_IDENTIFIER "${_folder}" _key)
    if(NOT DEFINED _files_${_key})
      list(APPEND _folders ${_key})
    endif()
    list(APPEND _files_${_key} "${_relative}")
  endforeach()

  set(_batches "")
  foreach(_key IN LISTS _folders)
    set(_files ${_files_${_key}})
    list(SORT _files)
    list(LENGTH _files _count)
    # Batches of one folder are of even size: ten files make two of five.
    math(EXPR _batch_count "(${_count} + ${batch_size} - 1) / ${batch_size}")
    set(_index 0)
    foreach(_batch RANGE 1 ${_batch_count})
      math(EXPR _end "${_count} * ${_batch} / ${_batch_count}")
      set(_text "// Generated by cmake/CalvornUnity.cmake: these sources compile as one.\n")
      while(_index LESS _end)
        list(GET _files ${_index} _file)
        string(APPEND _text "#include \"${_file}\"\n")
        math(EXPR _index "${_index} + 1")
      endwhile()
      set(_path "${CMAKE_CURRENT_BINARY_DIR}/unity/${target}/${_key}_${_batch}.cpp")
      calvorn_write_if_changed("${_path}" "${_text}")
      list(APPEND _batches "${_path}")
    endforeach()
  endforeach()
  set_property(TARGET ${target} PROPERTY SOURCES ${_kept} ${_batches})
endfunction()

# Writes a generated source only when its text changes: a rewritten source
# compiles again.
function(calvorn_write_if_changed path text)
  set(_old "")
  if(EXISTS "${path}")
    file(READ "${path}" _old)
  endif()
  if(NOT _old STREQUAL text)
    file(WRITE "${path}" "${text}")
  endif()
endfunction()
