// The choice of a template without a window: a patient or chart template
// (kinds 1 to 3) before a new record, or a print template before printing;
// the templates of the kind, listed with the kind of each, and the one
// chosen. The postcard kind 4 lists the horizontal (5) and the vertical (6)
// postcard templates, so the choice says which layout prints.
#pragma once

#include "DataItemMap.h"
#include "Template.h"

#include <functional>
#include <string>
#include <vector>

struct TemplateLine {
  std::string name;
  int id = 0;
  int kind = 0;
};

class CSelectTemplateModel {
 public:
  static constexpr int kPostcardKind = 4;
  static constexpr int kPostcardHorizontal = 5;
  static constexpr int kPostcardVertical = 6;

  // The print templates of a kind from the server; the request's result code.
  using ListFetcher = std::function<int(int kind, std::vector<DataItemMap>& list)>;
  // The patient or chart templates of a kind; the request's result code.
  using ChartFetcher = std::function<int(int kind, std::vector<CTemplate>& list)>;

  explicit CSelectTemplateModel(int kind) : kind(kind) {}

  // Kinds 1 to 3 choose a patient or chart template, the others a print one.
  static bool IsChartKind(int kind) { return kind >= CTemplate::kPerson && kind <= CTemplate::kDovra; }

  // The kind's name, and the window title ("...の選択").
  std::string Heading() const;
  std::string Title() const { return Heading() + "の選択"; }
  // Lists the templates; false at a failed fetch (the list then stays empty).
  bool Load(const ListFetcher& fetch);
  bool LoadChart(const ChartFetcher& fetch);
  // Stores the line's template as the choice; false for no line.
  bool Choose(int line);

  int kind;  // after a choice: the chosen template's kind
  int chosenId = 0;
  std::string chosenName;
  std::vector<TemplateLine> lines;
};
