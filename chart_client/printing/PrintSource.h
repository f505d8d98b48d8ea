// What the card and postcard printing screens fetch from the chart server,
// behind one small interface so that their rules are tested against a
// scripted server. Each call gives the request's result code (0 for
// success); LastErrorText is the program's message for the last failure.
#pragma once

#include "DataItemMap.h"
#include "Person.h"
#include "PrintFormatRequest.h"

#include <string>

class IPrintSource {
 public:
  virtual ~IPrintSource();
  // The layout of the print kind (items, format, sheet).
  virtual int GetFormat(int kind, PrintFormatSet& set) = 0;
  // The values of a print template.
  virtual int GetTemplateValues(int templateId, DataItemMap& values) = 0;
  virtual int UpdateTemplate(int templateId, const DataItemMap& values) = 0;
  virtual int GetPerson(int personId, CPerson& person) = 0;
  virtual int GetClinicInfo(DataItemMap& clinic) = 0;
  virtual std::string LastErrorText() = 0;
};
