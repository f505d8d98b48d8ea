// The result codes that the shared table layer and server frame answer for
// either server: each server's message table gives every one a text of its
// own, so that no client is told only a number.
#pragma once

#include "DBConnection.h"
#include "ServerDataManager.h"
#include "TableBase.h"
#include "VerbTable.h"

namespace servertest {
inline constexpr int kSharedResultCodes[] = {
    CServerDataManager::kErrDatabase, CServerDataManager::kErrMemory, CTableBase::ERR_FILE_NOT_FOUND,
    CServerDataManager::kErrConnect, CServerDataManager::kErrNotConnected, CServerDataManager::kErrCopy,
    8, CTableBase::ERR_SCHEMA_NOT_FOUND, CTableBase::ERR_CSV_IMPORT, CServerDataManager::kErrExport,
    CTableBase::ERR_EXPORT_DELETE, CTableBase::ERR_CREATE_TABLE, CTableBase::ERR_TABLE_LIST, 15, 16, 17, 18, 19, 20,
    21, 22, CTableBase::ERR_TABLE_UPDATE_RECORD_NOTFOUND, CTableBase::ERR_END_OF_RECORDSET,
    CTableBase::ERR_NO_RECORDSET, CTableBase::ERR_RECORD_NOT_FOUND, CDBConnection::kConnectReadOnly,
    CServerDataManager::kErrDatabaseLost, CDBConnection::kConnectBusy, CRequestRefused::kInvalidText,
    CTableBase::ERR_TEXT_TOO_LONG};
}  // namespace servertest
