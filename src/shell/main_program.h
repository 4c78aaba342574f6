// The program's entry: the set-up steps in their order, then the main body.
#pragma once

namespace shell {

void Main();
void CheckProcessor();

// Puts every module's state back to its start: Main's first step, so that a
// second run in one process starts as the first did, and every test's.
void ResetModules();

}  // namespace shell
