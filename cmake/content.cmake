# The shipped issue: data/content/magazine, whose manifest names by $input
# what the build makes or keeps elsewhere. data/content builds from it the C++
# sources of the tables and ${ZUL_REGION_FILE} (the region alone, for the
# tests) through the target zul_region; an executable that runs the magazine
# is made by zulander-kit from the issue, over the linked program.
set(ZUL_ISSUE_DIR ${PROJECT_SOURCE_DIR}/data/content/magazine)
set(ZUL_PROGRAM_FILE ${CMAKE_BINARY_DIR}/data/program/zulprog.exe)
set(ZUL_PICTURES_DIR ${CMAKE_BINARY_DIR}/data/pictures)
set(ZUL_ISSUE_INPUTS
    --input program=${ZUL_PROGRAM_FILE}
    --input pictures=${ZUL_PICTURES_DIR}
    --input tunes=${PROJECT_SOURCE_DIR}/data/tunes)
set(ZUL_REGION_FILE ${CMAKE_BINARY_DIR}/data/content/region.bin)

function(zul_append_content target)
  add_dependencies(${target} zul_region zulander-kit)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${ZUL_REGION_FILE})
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND zulander-kit build ${ZUL_ISSUE_DIR} ${ZUL_ISSUE_INPUTS}
            --player $<TARGET_FILE:${target}> -o $<TARGET_FILE:${target}>
    VERBATIM)
endfunction()
