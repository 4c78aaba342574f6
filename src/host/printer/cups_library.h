// libcups, loaded when the first print needs it: a start without printing
// does not pay for loading it and the thirty libraries it brings along.
#pragma once

#include <cups/cups.h>

namespace host::cups {

struct Library {
  decltype(&cupsServer) Server;
  decltype(&ippPort) Port;
  decltype(&cupsEncryption) Encryption;
  decltype(&httpConnect2) Connect;
  decltype(&httpSetTimeout) SetTimeout;
  decltype(&httpClose) Close;
  decltype(&cupsGetDefault2) GetDefault;
  decltype(&ippNewRequest) NewRequest;
  decltype(&ippAddString) AddString;
  decltype(&cupsDoRequest) DoRequest;
  decltype(&ippDelete) Delete;
  decltype(&cupsCreateJob) CreateJob;
  decltype(&cupsStartDocument) StartDocument;
  decltype(&cupsWriteRequestData) WriteRequestData;
  decltype(&cupsFinishDocument) FinishDocument;
  decltype(&cupsGetJobs2) GetJobs;
  decltype(&cupsFreeJobs) FreeJobs;
  decltype(&cupsCancelJob2) CancelJob2;
  decltype(&cupsLastError) LastError;
  decltype(&cupsLastErrorString) LastErrorString;
};

// The library, loaded on the first call; null when it cannot be, with the
// reason told on stderr once.
const Library* Load();

}  // namespace host::cups
