// The program's entry: the set-up steps in their order, then the main body.
#pragma once

namespace shell {

void Main();
void CheckProcessor();

}  // namespace shell
