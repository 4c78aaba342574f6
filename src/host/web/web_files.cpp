// The page's files, stored in the browser after each whole change.
#include "host/web/web_files.h"

#include "host/web/page.h"

namespace host::web {

int WebFiles::Delete(const std::string& path) {
  const int result = PosixFiles::Delete(path);
  if (result >= 0) page::Store();
  return result;
}

int WebFiles::Replace(const std::string& from, const std::string& to) {
  const int result = PosixFiles::Replace(from, to);
  if (result >= 0) page::Store();
  return result;
}

}  // namespace host::web
