# The content region: data/content builds ${ZUL_REGION_FILE} through the target
# zul_region; an executable that runs the magazine gets it appended.
set(ZUL_REGION_FILE ${CMAKE_BINARY_DIR}/data/content/region.bin)

function(zul_append_content target)
  add_dependencies(${target} zul_region)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${ZUL_REGION_FILE})
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND zul-content append $<TARGET_FILE:${target}> ${ZUL_REGION_FILE}
    VERBATIM)
endfunction()
