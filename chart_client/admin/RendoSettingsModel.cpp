/*
 * Fetches the link settings and the chart templates, builds the names offered in three lists from
 * the templates' items, and turns the dialog's choices back into settings to send. LoadAll must
 * succeed before Apply stores anything; m_bLoaded carries that between them. Apply reads the
 * selections as indexes into the lists LoadAll built, so these must not change in between.
 * Failures travel back as text for the caller to show.
 */
#include "RendoSettingsModel.h"

#include <algorithm>

#include "Cp932.h"
#include "Trace.h"

namespace {
constexpr const char* kParentId = "親ID";

// A template's items in the template's order.
std::vector<const DataItem*> OrderedItems(const CTemplate& templ) {
  std::vector<const DataItem*> items;
  for (const std::string& name : templ.items.nameList)
    if (const DataItem* item = templ.items.Find(name)) items.push_back(item);
  // Differing counts mean the name list does not cover the items one for one; the map's own
  // entries are then taken so that none is missing.
  if (items.size() != templ.items.items.size()) {
    items.clear();
    for (const auto& entry : templ.items.items) items.push_back(&entry.second);
  }
  // Stable, so items with an equal order value keep the sequence they were gathered in.
  std::stable_sort(items.begin(), items.end(), [](const DataItem* a, const DataItem* b) { return a->order < b->order; });
  return items;
}

bool IsNumberItem(const DataItem& item) { return item.kind == kKindShort || item.kind == kKindLong; }
bool IsTextItem(const DataItem& item) { return item.kind == kKindText || item.kind == kKindLongText; }

void TraceKey(const RendoKey& key) {
  WriteTrace("[[[RendoKey]]]  %s\n", "SETTING");
  WriteTrace("  IsLinked = %d\n", key.IsLinked);
  for (std::size_t i = 0; i < key.sValueName.size(); ++i)
    WriteTrace("  sValueName[%zu] = <%s>\n", i, key.sValueName[i].c_str());
  for (std::size_t i = 0; i < key.bFlag.size(); ++i) WriteTrace("  bFlag[%zu] = %d\n", i, key.bFlag[i]);
  WriteTrace("  sSyosinryoItem = <%s>\n", key.sSyosinryoItem.c_str());
  WriteTrace("  sItemName1  = <%s>\n", key.sItemName1.c_str());
  WriteTrace("  sItemName2  = <%s>\n", key.sItemName2.c_str());
  WriteTrace("  sDBFilePath = <%s>\n", key.sDBFilePath.c_str());
}

std::string EntryAt(const std::vector<std::string>& entries, int index) {
  // The first entry is "なし": no item.
  if (index <= 0 || index >= static_cast<int>(entries.size())) return std::string();
  return entries[static_cast<std::size_t>(index)];
}
}  // namespace

std::string CRendoRequestSource::RendoErrorText() {
  std::string text;
  return m_rendo.GetErrorText(text, CRequestBase::kLastResult);
}

std::string CRendoRequestSource::TemplateErrorText() {
  std::string text;
  return m_templates.GetErrorText(text, CRequestBase::kLastResult);
}

// An empty stored name selects 0, as does one that no entry begins with. The earliest match wins,
// not the closest: among "なし", "ABC" and "ab", a stored "ab" gives 1.
int CRendoSettingsModel::SelectIndex(const std::vector<std::string>& entries, const std::string& stored) {
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (entries[i].size() >= stored.size() && cp932::equalsNoCase(std::string_view(entries[i]).substr(0, stored.size()), stored))
      return static_cast<int>(i);
  return 0;
}

// The listing serves only for the IDs; the items come from a second request for each template. A
// failure midway leaves the names gathered so far in the vectors, so they count only when this
// returns true.
bool CRendoSettingsModel::AddTemplateEntries(int kind, std::vector<std::string>& numbers,
                                             std::vector<std::string>& texts, std::string& failure) {
  std::vector<CTemplate> list;
  if (m_source.GetTemplates(kind, list) != 0) {
    failure = m_source.TemplateErrorText();
    return false;
  }
  for (const CTemplate& listed : list) {
    CTemplate templ;
    if (m_source.GetTemplate(listed.id, templ) != 0) {
      failure = m_source.TemplateErrorText();
      return false;
    }
    for (const DataItem* item : OrderedItems(templ)) {
      if (IsNumberItem(*item) && item->name != kParentId) numbers.push_back(item->name);
      // Apply stores this whole text as the setting, so changing its format would keep SelectIndex
      // from finding names stored earlier.
      if (IsTextItem(*item)) texts.push_back(templ.GetDisplayName() + " / " + item->name);
    }
  }
  return true;
}

bool CRendoSettingsModel::LoadAll(std::string& failure) {
  m_bLoaded = false;
  m_syosinryo.clear();
  m_item1.clear();
  m_item2.clear();
  RendoKey key;
  if (!m_source.GetParam(key)) {
    failure = m_source.RendoErrorText();
    return false;
  }
  m_stored = key;
  // Both copies take the fetched settings before the templates are read, so a template failure
  // leaves them updated while m_bLoaded stays false.
  m_held = key;
  m_syosinryo = {kNone};
  m_item1 = {kNone, "雛型", "主訴・病名"};
  m_item2 = {kNone, "雛型"};
  std::vector<std::string> unused;
  // The first kind fills the fee list and the first item list. The second kind adds only to the
  // second item list; its number items are dropped.
  if (!AddTemplateEntries(CTemplate::kIniDovra, m_syosinryo, m_item1, failure) ||
      !AddTemplateEntries(CTemplate::kDovra, unused, m_item2, failure))
    return false;
  m_bLoaded = true;
  return true;
}

CRendoSettingsModel::Ok CRendoSettingsModel::Apply(const RendoForm& form, std::string& message) {
  // Controls that were never filled say nothing about the settings: storing
  // them would wipe what the server holds.
  if (!m_bLoaded) {
    WriteTrace("[CRendoSettingsDialog::OnOK] ▲設定未取得のため保存しません\n");
    return Ok::kNotSent;
  }
  if (!form.linked) {
    m_held.Clear();
  } else {
    // Built apart from m_held, so that a failed check leaves the held settings as they were.
    RendoKey key;
    key.IsLinked = 1;
    for (std::size_t i = 0; i < key.bFlag.size(); ++i) key.bFlag[i] = form.fees[i] ? 1 : 0;
    if (std::none_of(form.fees.begin(), form.fees.end(), [](bool on) { return on; })) {
      message = kNoFee;
      return Ok::kStay;
    }
    if (form.path.empty()) {
      message = kNoPath;
      return Ok::kStay;
    }
    key.sSyosinryoItem = EntryAt(m_syosinryo, form.syosinryo);
    key.sItemName1 = EntryAt(m_item1, form.item1);
    key.sItemName2 = EntryAt(m_item2, form.item2);
    key.sDBFilePath = form.path;
    m_held = key;
    TraceKey(m_held);
  }
  if (!m_source.SetParam(m_held)) {
    message = m_source.RendoErrorText();
    return Ok::kFailed;
  }
  return Ok::kSent;
}
