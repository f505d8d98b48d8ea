// The holiday table brought up to date from the holiday text files at start.
#include <filesystem>
#include <system_error>

#include "FileHelpers.h"
#include "HolidayFiles.h"
#include "PasswordStore.h"
#include "SCH_SvrDataManager.h"
#include "Trace.h"
#include "WaitCursor.h"
#include "ZvDate.h"

namespace fs = std::filesystem;

namespace {
// Format is called for a valid date only; one that was never set or read gives a fixed text, so
// the traces can print both dates unchecked.
std::string DefaultText(const OleDateTime& date) {
  return date.IsValid() ? date.Format(holidayfiles::kFileUpdateFormat) : std::string("Invalid DateTime");
}
}  // namespace

// Returns 0 when the table is current or all new files went in, and -1 when the holiday database
// is closed, a query fails or a file could not be loaded.
int SCH_SvrDataManager::UpdateHolidayTable(const std::string& folder) {
  WriteTrace("[SCH_SvrDataManager::UpdateHolidayTable] ★ 祝日テーブル更新開始\n");
  if (!IsOpen(m_updateTable)) return -1;
  CZvWaitCursor wait;
  try {
    const OleDateTime fileUpdate = holidayfiles::ReadFileUpdate(kAppointmentServerRegistryKey);

    OleDateTime tableUpdate;
    // Cleared because the check after the query looks at m_nError, which would otherwise still
    // carry an error of an earlier call.
    m_updateTable.m_nError = 0;
    DataItemMap row;
    if (m_updateTable.GetFiter(std::string(), row) == 0) {
      const DataItem* column = row.Find(CUpdateTable::kColumn);
      tableUpdate = column ? column->GetDate() : GetNullDate();
    }
    if (m_updateTable.m_nError != 0) {
      WriteTrace("[SCH_SvrDataManager::UpdateHolidayTable] ▲▲ テーブル更新日付取得 失敗\n");
      return -1;
    }
    WriteTrace("[SCH_SvrDataManager::UpdateHolidayTable] □ fileUpdate = <%s> tableUpdate = <%s>\n",
               DefaultText(fileUpdate).c_str(), DefaultText(tableUpdate).c_str());
    // Strictly earlier: with both dates at 09:00 the files are loaded again, with the table at
    // 09:01 they are not. An invalid date on either side also leads to loading.
    if (fileUpdate.IsValid() && tableUpdate.IsValid() && fileUpdate < tableUpdate) {
      WriteTrace("[SCH_SvrDataManager::UpdateHolidayTable] ★ 祝日ファイル更新完了 更新なし\n");
      return 0;
    }

    WriteTrace("[SCH_SvrDataManager::UpdateHolidayTable] ★ 祝日テーブル更新\n");
    int count = 0;
    bool failed = false;
    for (const std::string& name : holidayfiles::NewFiles(folder)) {
      const std::string path = folder + "/" + name;
      const std::string title = GetPathTitle(name);
      WriteTrace("[SCH_SvrDataManager::UpdateHolidayTable]  file = %s\n", title.c_str());
      if (m_holidayTable.AddData(holidayfiles::YearOfTitle(title), path) != 0) {
        // The file stays as it is, to be loaded at a later start; the
        // others are loaded meanwhile.
        WriteTrace("[SCH_SvrDataManager::UpdateHolidayTable] ▲ 祝日ファイル読込失敗 <%s>\n", name.c_str());
        // Remembered rather than returned at once, so one bad file does not keep the later ones
        // out.
        failed = true;
        continue;
      }
      // Files with other titles keep their names after loading; a title shorter than eight
      // characters just compares unequal.
      if (title.compare(0, 8, "Holiday_") == 0) {
        const std::string loaded = folder + "/" + holidayfiles::kLoadedPrefix + name;
        std::error_code ec;
        // An earlier loaded copy makes way for the new one. With ec neither call throws, so a file
        // that cannot be renamed still counts as loaded.
        fs::remove(loaded, ec);
        fs::rename(path, loaded, ec);
      }
      ++count;
    }
    WriteTrace("[SCH_SvrDataManager::UpdateHolidayTable] ★ Holiday count = %d\n", count);
    // A file left to load keeps the table's date, so the next start tries again.
    if (failed) return -1;

    // The time of this run is stored, not fileUpdate, so an unchanged file date lies before it at
    // the next start and loading is skipped.
    const OleDateTime now = OleDateTime::GetCurrentTime();
    m_updateTable.m_nError = 0;
    m_updateTable.Update(QuoteSqlIdent(CUpdateTable::kColumn) + "=" + QuoteSqlLiteral(now.ToIsoText()), std::string());
    if (m_updateTable.m_nError != 0) return -1;
    WriteTrace("[SCH_SvrDataManager::UpdateHolidayTable] ★ 祝日ファイル更新完了 tableUpdate = <%s> ファイル件数 = %d\n",
               DefaultText(now).c_str(), count);
    return 0;
  } catch (const CDbError& e) {
    WriteTrace("[SCH_SvrDataManager::UpdateHolidayTable] *** Com ERROR *** %s \n", e.what());
    return -1;
  }
}
