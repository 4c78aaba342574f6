// DOS for a child program: the int 21h functions small programs use and its
// process data (PSP, disk transfer address, handles).
#pragma once

#include <cstdint>

namespace pc::child {

// The new child's PSP; its DTA starts at PSP:80h.
void StartProcess(uint16_t psp);
// Closes what the child left open; its memory is one free block again.
void EndProcess();

void InstallDosServices();

}  // namespace pc::child
