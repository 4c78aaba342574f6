# The browser build (emcmake). The build-time tools run on the build machine,
# so they come from a native build's bin folder (ZUL_HOST_TOOLS). The chip
# emulators and the child's CPU are compiled here from the Debian sources of
# adplug and libx86emu (ZUL_WEB_SOURCES, unpacked by scripts/web).
set(ZUL_HOST_TOOLS "" CACHE PATH "The bin folder of a native build")
set(ZUL_WEB_SOURCES "" CACHE PATH "The unpacked Debian sources of adplug and libx86emu")

foreach(tool font-tool zul-pictures zul-content zulander-kit)
  if(NOT EXISTS ${ZUL_HOST_TOOLS}/${tool})
    message(FATAL_ERROR "no ${tool} in ZUL_HOST_TOOLS (${ZUL_HOST_TOOLS}): build it natively first")
  endif()
  add_executable(${tool} IMPORTED)
  set_target_properties(${tool} PROPERTIES IMPORTED_LOCATION ${ZUL_HOST_TOOLS}/${tool})
endforeach()

file(GLOB adplug_dir LIST_DIRECTORIES true ${ZUL_WEB_SOURCES}/adplug-*)
file(GLOB x86emu_dir LIST_DIRECTORIES true ${ZUL_WEB_SOURCES}/libx86emu-*)
if(NOT adplug_dir OR NOT x86emu_dir)
  message(FATAL_ERROR "no adplug or libx86emu sources in ZUL_WEB_SOURCES (${ZUL_WEB_SOURCES})")
endif()

# Only the chip emulators of adplug, never its players. Its headers are
# included as <adplug/...>.
set(adplug_include ${CMAKE_BINARY_DIR}/adplug-include)
file(MAKE_DIRECTORY ${adplug_include})
file(CREATE_LINK ${adplug_dir}/src ${adplug_include}/adplug SYMBOLIC)
add_library(zul_adplug STATIC
  ${adplug_dir}/src/adlibemu.c ${adplug_dir}/src/fmopl.c ${adplug_dir}/src/nukedopl.c
  ${adplug_dir}/src/nemuopl.cpp ${adplug_dir}/src/temuopl.cpp ${adplug_dir}/src/woodyopl.cpp)
target_include_directories(zul_adplug SYSTEM PUBLIC ${adplug_include})
target_compile_options(zul_adplug PRIVATE -w)
add_library(PkgConfig::ADPLUG ALIAS zul_adplug)

add_library(x86emu STATIC
  ${x86emu_dir}/api.c ${x86emu_dir}/decode.c ${x86emu_dir}/mem.c
  ${x86emu_dir}/ops.c ${x86emu_dir}/ops2.c ${x86emu_dir}/prim_ops.c)
target_include_directories(x86emu SYSTEM PUBLIC ${x86emu_dir}/include)
target_compile_options(x86emu PRIVATE -w)
# A page has no host I/O ports: the library's direct access (used only
# with iopl, which nothing here grants) reads open bus and writes nowhere.
file(WRITE ${CMAKE_BINARY_DIR}/no_host_ports.h
  "static inline unsigned char inb(unsigned p) { (void)p; return 0xFF; }\n"
  "static inline unsigned short inw(unsigned p) { (void)p; return 0xFFFF; }\n"
  "static inline unsigned inl(unsigned p) { (void)p; return 0xFFFFFFFF; }\n"
  "static inline void outb(unsigned v, unsigned p) { (void)v; (void)p; }\n"
  "static inline void outw(unsigned v, unsigned p) { (void)v; (void)p; }\n"
  "static inline void outl(unsigned v, unsigned p) { (void)v; (void)p; }\n")
target_compile_options(x86emu PRIVATE -include ${CMAKE_BINARY_DIR}/no_host_ports.h)

# Halt ends the program with an exception, through Asyncify's waits.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
