// dlopen of the library's stable name, and each function looked up by name.
#include "host/printer/cups_library.h"

#include <dlfcn.h>

#include <cstdio>

namespace host::cups {
namespace {

constexpr char kSoname[] = "libcups.so.2";

template <typename Function>
bool Find(void* handle, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(handle, name));
  if (function) return true;
  std::fprintf(stderr, "printer: %s has no %s\n", kSoname, name);
  return false;
}

bool Open(Library& l) {
  void* handle = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    std::fprintf(stderr, "printer: cannot load CUPS: %s\n", dlerror());
    return false;
  }
  // Kept loaded to the end: its jobs may be open until then.
  return Find(handle, "cupsGetNamedDest", l.GetNamedDest) && Find(handle, "cupsFreeDests", l.FreeDests) &&
         Find(handle, "cupsCreateJob", l.CreateJob) && Find(handle, "cupsStartDocument", l.StartDocument) &&
         Find(handle, "cupsWriteRequestData", l.WriteRequestData) &&
         Find(handle, "cupsFinishDocument", l.FinishDocument) &&
         Find(handle, "cupsCancelJob2", l.CancelJob2) &&
         Find(handle, "cupsLastErrorString", l.LastErrorString);
}

}  // namespace

const Library* Load() {
  static Library library;
  static const bool loaded = Open(library);
  return loaded ? &library : nullptr;
}

}  // namespace host::cups
