# Fails when a file under src/pc includes a header of src/host: the emulated
# PC reaches the host only through what the back end hands in.
#   cmake -DPC_DIR=... -P check_pc_includes.cmake
file(GLOB_RECURSE sources ${PC_DIR}/*.h ${PC_DIR}/*.cpp)
set(found)
foreach(source ${sources})
  file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]host/")
  if(lines)
    list(APPEND found "${source}: ${lines}")
  endif()
endforeach()
if(found)
  string(REPLACE ";" "\n" found "${found}")
  message(FATAL_ERROR "src/pc includes host headers:\n${found}")
endif()
