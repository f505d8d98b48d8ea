// Timing program of the print-format engine: prints the address sides of
// 1,000 postcards (each to another patient, with the shipped layout and the
// sender's lines) into one PDF file, and draws the same texts at the same
// places straight onto the same kind of PDF device, with no layout, fitting
// or checks, as the limit the engine is compared with.
//
//   chart_printing_bench [postcards, default 1000]
#include <QApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "FormatPrint.h"
#include "PrintFmtFile.h"
#include "PrintMeasure.h"
#include "PrintRecordItems.h"
#include "QtPrintDevice.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kPostcardKind = 5;
constexpr int kJapanesePostcard = 43;
constexpr int kDpi = 600;
constexpr double kPrinterMarginMm = 3.0;

struct Patient {
  std::string code, address1, address2, name;
};

std::vector<Patient> g_patients;

// The remainders keep the code at three and four digits (100 to 999, 1000 to 9999) for every i
// from 0 up, while the name carries i itself. Patient 0 gets the code 100-1000, house number 1-1-1
// and room 100.
Patient MakePatient(int i) {
  return {std::to_string(100 + i % 900) + "-" + std::to_string(1000 + i % 9000),
          "東京都千代田区千代田" + std::to_string(1 + i % 9) + "-" + std::to_string(1 + i % 30) + "-" +
              std::to_string(1 + i % 20),
          "グリーンハイツ" + std::to_string(100 + i % 400) + "号室", "山田太郎" + std::to_string(i)};
}

// Answers for one field of record index. The engine calls it back and DrawStraight calls it
// directly, so both runs print the same patient texts. An unknown source, index or field also
// returns 0 and leaves text as the caller passed it. The first argument is ignored because the
// records are in g_patients.
int PatientField(void*, int index, const std::string& source, const std::string& field, std::string& text, int& row) {
  row = index;
  if (source != "Personal" || index < 0 || index >= static_cast<int>(g_patients.size())) return 0;
  const Patient& p = g_patients[index];
  if (field == "郵便番号") text = p.code;
  if (field == "住所１") text = p.address1;
  if (field == "住所２") text = p.address2;
  if (field == "名前") text = p.name;
  return 0;
}

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// The overload with an error code does not throw: a file that cannot be read counts as 0 bytes.
std::uintmax_t FileSize(const std::string& path) {
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  return ec ? 0 : size;
}

// The same texts at the boxes' corners, one point font per box.
double DrawStraight(const PrintFormatSet& set, const std::string& path, int count) {
  auto dc = CQtPrintDevice::ForPdf(path, kDpi, kJapanesePostcard, kOrientPortrait, kPrinterMarginMm);
  // The clock starts with the device already open, as it does in main, so both times cover the
  // same work.
  const Clock::time_point start = Clock::now();
  dc->StartDoc(std::string());
  const PrintRect margins = GetPrinterMargins(*dc);
  for (int page = 0; page < count; ++page) {
    dc->StartPage();
    // Layout places count from the paper's corner, device units from the corner of the printable
    // area; the negative origin brings the two together.
    dc->SetViewportOrg(-margins.left, -margins.top);
    for (const std::string& name : set.format.nameList) {
      const DataItemMap& item = *set.format.Find(name);
      std::string text;
      int row = 0;
      if (const DataItem* data = item.Find("Data")) {
        // A reference such as 名前@Personal is cut at the @ and gives 名前. Without an @, find returns
        // npos and substr keeps the whole text.
        const std::string ref = data->GetText();
        PatientField(nullptr, page, "Personal", ref.substr(0, ref.find('@')), text, row);
      } else if (const DataItem* value = set.values.Find(name)) {
        text = value->GetText();
      }
      if (text.empty()) continue;
      // The height is stored in points and the font call takes tenths of a point: 12 becomes 120.
      dc->SelectFont(CreatePointFont(*dc, item.Find("FontHeight")->GetInt() * 10, item.Find("FontName")->GetText()));
      dc->TextOut(MMToDeviceX(*dc, item.Find("Left")->GetInt()), MMToDeviceY(*dc, item.Find("Top")->GetInt()), text);
    }
    dc->EndPage();
  }
  dc->EndDoc();
  // Destroying the device completes the file, so it has to happen before the clock is read.
  dc.reset();
  return Seconds(start);
}

}  // namespace

int main(int argc, char** argv) {
  // QApplication picks its platform when it is built, so the choice must come first. A platform
  // already set in the environment is kept.
  if (!std::getenv("DISPLAY") && !std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  // atoi gives 0 for text that is no number; the lower bound of 1 then still prints one postcard.
  const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
  for (int i = 0; i < count; ++i) g_patients.push_back(MakePatient(i));

  PrintFormatSet set;
  CPrintFmtFile files(QCoreApplication::applicationDirPath().toStdString() + "/data/PRINTFMT");
  if (!files.LoadPrintFormatList(kPostcardKind, set.format) || !files.LoadSheetFormat(kPostcardKind, set.sheet)) {
    std::fprintf(stderr, "no postcard layout in %s\n", files.GetFolder().c_str());
    return 1;
  }
  // The sender's boxes find these texts by item name in set.values, the same on each card; the
  // callback supplies only the patient's fields.
  SetTextItem(set.values, "差出人郵便番号", "105-0014");
  SetTextItem(set.values, "差出人住所", "東京都港区芝1-2-3\r\n芝ビル2階");
  SetTextItem(set.values, "差出人氏名", "東洋鍼灸治療院");
  SetTextItem(set.values, "差出人電話番号", "03-1234-5678");

  // The process ID keeps two runs at the same time out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("postcard-bench-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string enginePdf = (dir / "engine.pdf").string();
  const std::string straightPdf = (dir / "straight.pdf").string();

  double engineSeconds = 0;
  {
    auto dc = CQtPrintDevice::ForPdf(enginePdf, kDpi, kJapanesePostcard, kOrientPortrait, kPrinterMarginMm);
    CFormatPrint engine(CFormatPrint::kLayoutSheet);
    engine.SetFormat(nullptr, set, 0, 0, PatientField);
    const Clock::time_point start = Clock::now();
    // Pages count from 1 and records from 0, so page 1 prints g_patients[0] and the last page the
    // last patient.
    const bool printed = engine.DoPrint({dc.get(), 1, count});
    dc.reset();  // the file is complete
    engineSeconds = Seconds(start);
    if (!printed) {
      std::fprintf(stderr, "the print failed with code %d\n", engine.LastResult());
      return 1;
    }
  }
  const double straightSeconds = DrawStraight(set, straightPdf, count);

  std::printf("engine:   %d postcard address sides to PDF in %.2f s = %.0f pages/s (%.1f MB)\n", count,
              engineSeconds, count / engineSeconds, FileSize(enginePdf) / 1e6);
  std::printf("limit:    the same texts drawn straight, no layout or checks: %.2f s = %.0f pages/s\n",
              straightSeconds, count / straightSeconds);
  std::printf("ratio:    engine / straight time %.2f\n", engineSeconds / straightSeconds);
  fs::remove_all(dir);
  return 0;
}
