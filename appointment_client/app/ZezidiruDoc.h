// The appointment client's document: the one object of each request kind,
// through which the views and dialogs talk to the server, and the views it
// tells of changes (hints of ZezidiruIds.h).
#pragma once

#include "AppointRequest.h"
#include "GeneralRequest.h"
#include "HolidayRequest.h"
#include "KyusinRequest.h"
#include "PersonRequest.h"
#include "ZvDocument.h"

class CZezidiruDoc : public CZvDocument {
 public:
  explicit CZezidiruDoc(CClientSocket& socket)
      : m_appointRequest(socket),
        m_kyusinRequest(socket),
        m_holidayRequest(socket),
        m_personRequest(socket),
        m_generalRequest(socket) {}

  CAppointRequest m_appointRequest;
  CKyusinRequest m_kyusinRequest;
  CHolidayRequest m_holidayRequest;
  CPersonRequest m_personRequest;
  CGeneralRequest m_generalRequest;
};
