# Unity builds: the sources of a target are compiled a few at a time in one
# unit, which saves a third of the compile time.
#
# The batch files are written here rather than by CMake's UNITY_BUILD: CMake
# (before 3.32) includes each source by its absolute path, so a unit compiled in
# one checkout never matches the compiler cache in another (a new clone, a
# worktree). These batches include the sources by their path from the top of
# the tree, through the include path ccache rewrites to a relative one.
#
#   qm_unity_build_tree()   after every target is defined: each target with
#                           two or more sources that can join gets its batches.
# A target opts out with set_target_properties(<target> PROPERTIES QM_UNITY_BUILD OFF).
# A source joins unless it has compile settings of its own (definitions,
# options, flags, include folders), as with CMake's unity builds.
option(QM_UNITY_BUILD "Compile the sources of each target a few at a time in one unit" ON)
set(QM_UNITY_BATCH_SIZE 8 CACHE STRING "Sources per unity unit")

function(qm_unity_build target)
  get_target_property(opted ${target} QM_UNITY_BUILD)
  if(opted STREQUAL "OFF")
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  set(joining "")
  foreach(source IN LISTS sources)
    if(source MATCHES "^\\$<" OR NOT source MATCHES "\\.(cpp|cxx|cc)$")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${dir}" NORMALIZE OUTPUT_VARIABLE path)
    cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${path}" NORMALIZE inside)
    cmake_path(IS_PREFIX PROJECT_BINARY_DIR "${path}" NORMALIZE generated)
    if(NOT inside OR generated)
      continue()
    endif()
    set(own "")
    foreach(property COMPILE_DEFINITIONS COMPILE_OPTIONS COMPILE_FLAGS INCLUDE_DIRECTORIES)
      get_source_file_property(value "${path}" TARGET_DIRECTORY ${target} ${property})
      if(value)
        set(own TRUE)
      endif()
    endforeach()
    if(NOT own)
      list(APPEND joining "${path}")
    endif()
  endforeach()
  list(LENGTH joining count)
  if(count LESS 2)
    return()
  endif()

  set(units "")
  math(EXPR last "${count} - 1")
  foreach(first RANGE 0 ${last} ${QM_UNITY_BATCH_SIZE})
    list(SUBLIST joining ${first} ${QM_UNITY_BATCH_SIZE} members)
    set(batch "")
    foreach(path IN LISTS members)
      cmake_path(RELATIVE_PATH path BASE_DIRECTORY "${PROJECT_SOURCE_DIR}" OUTPUT_VARIABLE relative)
      string(APPEND batch "#include \"${relative}\"\n")
    endforeach()
    math(EXPR index "${first} / ${QM_UNITY_BATCH_SIZE}")
    set(unit "${PROJECT_BINARY_DIR}/unity/${target}_${index}.cpp")
    file(CONFIGURE OUTPUT "${unit}" CONTENT "${batch}")
    list(APPEND units "${unit}")
  endforeach()
  # The sources stay in the target (for the moc scan and for editors) but are
  # compiled only through their batch.
  set_source_files_properties(${joining} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
  target_sources(${target} PRIVATE ${units})
  target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}")
endfunction()

# Every target of a folder and of the folders below it.
function(qm_unity_build_folder folder)
  get_property(targets DIRECTORY "${folder}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      qm_unity_build(${target})
    endif()
  endforeach()
  get_property(folders DIRECTORY "${folder}" PROPERTY SUBDIRECTORIES)
  foreach(below IN LISTS folders)
    qm_unity_build_folder("${below}")
  endforeach()
endfunction()

function(qm_unity_build_tree)
  if(QM_UNITY_BUILD)
    qm_unity_build_folder("${PROJECT_SOURCE_DIR}")
  endif()
endfunction()
