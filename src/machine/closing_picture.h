// The closing picture: the still picture at the very end of the program's
// own file, shown until a key or a mouse button, then the end.
#pragma once

namespace machine {

[[noreturn]] void ShowClosingPicture();

}  // namespace machine
