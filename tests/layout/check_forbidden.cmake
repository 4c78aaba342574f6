# Compiles the probe twice: plainly (it must compile, so the calls are sound
# C++) and with the program modules' options (it must fail on every call,
# each error naming the call and what to use instead). Then compiles a module
# that uses the standard library with those options: it must compile.
#   cmake -DCXX=... -DPROBE=... -DMODULE=... -DOPTIONS=... -DFORCED=... -DINCLUDES=...
#         -P check_forbidden.cmake
# FORCED: the headers the build puts first in every module (precompiled).
set(options ${OPTIONS})
foreach(header ${FORCED})
  list(APPEND options -include ${header})
endforeach()
foreach(dir ${INCLUDES})
  list(APPEND options -I${dir})
endforeach()

execute_process(COMMAND ${CXX} -std=c++20 -fsyntax-only ${PROBE}
  RESULT_VARIABLE plain_result ERROR_VARIABLE plain_errors)
if(NOT plain_result EQUAL 0)
  message(FATAL_ERROR "the probe does not compile without the guard:\n${plain_errors}")
endif()

execute_process(COMMAND ${CXX} -std=c++20 -fsyntax-only ${options} ${PROBE}
  RESULT_VARIABLE result ERROR_VARIABLE errors)
if(result EQUAL 0)
  message(FATAL_ERROR "the probe compiles with the program modules' options")
endif()
foreach(call fopen_use_pc_dos_Open open_use_pc_dos_Open ifstream_use_pc_dos ofstream_use_pc_dos
             remove_use_pc_dos_Delete rename_use_pc_dos_Replace unlink_use_pc_dos_Delete
             printf_use_pc_WriteLine puts_use_pc_WriteLine cout_use_pc_WriteLine
             cerr_use_pc_WriteLine stdout_use_pc_WriteLine stderr_use_pc_dos_Write_on_handle_2
             write_use_pc_dos_Write
             sleep_use_the_timer_tick sleep_for_use_the_timer_tick steady_clock_use_the_timer_tick
             thread_use_an_interrupt_handler async_use_an_interrupt_handler time_use_the_timer_tick
             rand_use_the_timer_tick random_device_use_the_timer_tick getenv_nothing_is_configured
             system_use_the_DOS_program_runner raise_use_pc_Halt exit_use_pc_Halt)
  string(FIND "${errors}" "FORBIDDEN_${call}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "no error names FORBIDDEN_${call}:\n${errors}")
  endif()
endforeach()

execute_process(COMMAND ${CXX} -std=c++20 -fsyntax-only ${options} ${MODULE}
  RESULT_VARIABLE module_result ERROR_VARIABLE module_errors)
if(NOT module_result EQUAL 0)
  message(FATAL_ERROR "a module using the standard library does not compile:\n${module_errors}")
endif()
