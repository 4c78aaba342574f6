// `new DIR`: a small complete issue to start from, copied from the starter
// issue installed with the kit.
#pragma once

#include <string>

namespace kit {

int NewIssue(const std::string& dir);

}  // namespace kit
