// Force-included into the program's modules: they reach the host only
// through pc. Any use of these is a compile error there.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <ctime>

#define fopen FORBIDDEN_use_pc_dos
#define printf FORBIDDEN_use_pc_WriteLine
#define puts FORBIDDEN_use_pc_WriteLine
#define getenv FORBIDDEN_nothing_is_configured
#define exit FORBIDDEN_use_pc_Halt
#define time FORBIDDEN_use_pc_clock
#define sleep FORBIDDEN_use_pc_waits
#define usleep FORBIDDEN_use_pc_waits
