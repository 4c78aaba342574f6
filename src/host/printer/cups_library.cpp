// dlopen of the library's stable name, and each function looked up by name.
#include "host/printer/cups_library.h"

#include <dlfcn.h>

#include "host/posix/host_output.h"

namespace host::cups {
namespace {

constexpr char kSoname[] = "libcups.so.2";

// Stores the symbol found under `name` in `function` and reports whether it was there; when it is
// missing, the warning names both the library and the symbol.
template <typename Function>
bool Find(void* handle, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(handle, name));
  if (function) return true;
  posix::Warn("printer: %s has no %s", kSoname, name);
  return false;
}

bool Open(Library& l) {
  // RTLD_NOW resolves every symbol of the library at load time, so a broken install fails here
  // rather than at a later call; RTLD_LOCAL keeps libcups' symbols out of the global namespace.
  void* handle = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    posix::Warn("printer: cannot load CUPS: %s", dlerror());
    return false;
  }
  // Kept loaded to the end: its jobs may be open until then.
  return Find(handle, "cupsServer", l.Server) && Find(handle, "ippPort", l.Port) &&
         Find(handle, "cupsEncryption", l.Encryption) && Find(handle, "httpConnect2", l.Connect) &&
         Find(handle, "httpSetTimeout", l.SetTimeout) && Find(handle, "httpClose", l.Close) &&
         Find(handle, "cupsGetDefault2", l.GetDefault) && Find(handle, "ippNewRequest", l.NewRequest) &&
         Find(handle, "ippAddString", l.AddString) && Find(handle, "cupsDoRequest", l.DoRequest) &&
         Find(handle, "ippDelete", l.Delete) && Find(handle, "cupsCreateJob", l.CreateJob) &&
         Find(handle, "cupsStartDocument", l.StartDocument) &&
         Find(handle, "cupsWriteRequestData", l.WriteRequestData) &&
         Find(handle, "cupsFinishDocument", l.FinishDocument) && Find(handle, "cupsGetJobs2", l.GetJobs) &&
         Find(handle, "cupsFreeJobs", l.FreeJobs) && Find(handle, "cupsCancelJob2", l.CancelJob2) &&
         Find(handle, "cupsLastError", l.LastError) && Find(handle, "cupsLastErrorString", l.LastErrorString);
}

}  // namespace

// The static is initialised once, on the first call, and the result is remembered. A failed load
// is not retried and is not warned about again, so every later call just returns null. Because the
// chain of Finds stops at the first missing symbol, a partly filled Library is never handed out.
const Library* Load() {
  static Library library;
  static const bool loaded = Open(library);
  return loaded ? &library : nullptr;
}

}  // namespace host::cups
