// The cash-book link settings without their window: the settings fetched
// from the server, the chart items the three lists offer, which entries are
// selected, and what OK stores. The client's held copy of the settings
// (the document's) follows the link switch and the browsed path at once.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "RendoHelperRequest.h"
#include "RendoKey.h"
#include "Template.h"
#include "TemplateRequest.h"

// Where the settings and the templates come from.
class IRendoSource {
 public:
  virtual ~IRendoSource() = default;
  // 1 on success, 0 on failure (as the requests give them).
  virtual int GetParam(RendoKey& key) = 0;
  virtual int SetParam(const RendoKey& key) = 0;
  virtual std::string RendoErrorText() = 0;
  // 0 on success, else the request's code.
  virtual int GetTemplates(int kind, std::vector<CTemplate>& list) = 0;
  virtual int GetTemplate(int id, CTemplate& templ) = 0;
  virtual std::string TemplateErrorText() = 0;
};

// The same through the document's request objects.
class CRendoRequestSource : public IRendoSource {
 public:
  CRendoRequestSource(CRendoHelperRequest& rendo, CTemplateRequest& templates) : m_rendo(rendo), m_templates(templates) {}
  int GetParam(RendoKey& key) override { return m_rendo.GetParam(key); }
  int SetParam(const RendoKey& key) override { return m_rendo.SetParam(key); }
  std::string RendoErrorText() override;
  int GetTemplates(int kind, std::vector<CTemplate>& list) override { return m_templates.GetAllByKind(kind, list); }
  int GetTemplate(int id, CTemplate& templ) override { return m_templates.Get(id, templ); }
  std::string TemplateErrorText() override;

 private:
  CRendoHelperRequest& m_rendo;
  CTemplateRequest& m_templates;
};

// What the controls hold when OK is pressed.
struct RendoForm {
  bool linked = false;
  std::array<bool, 4> fees{};
  // Selected entry of the three lists (-1: none).
  int syosinryo = -1;
  int item1 = -1;
  int item2 = -1;
  std::string path;
};

class CRendoSettingsModel {
 public:
  static constexpr const char* kNone = "なし";
  static constexpr const char* kNoFee = "代金の項目が１つも選択されていません。";
  static constexpr const char* kNoPath = "出納帳のパスが設定されていません。";

  // held: the client's copy of the settings.
  CRendoSettingsModel(IRendoSource& source, RendoKey& held) : m_source(source), m_held(held) {}

  // Fetches the settings and fills the three lists; false (after showing
  // the failure through message) when the dialog stays unfilled.
  template <typename MessageFn>
  bool Load(MessageFn message) {
    std::string failure;
    const bool ok = LoadAll(failure);
    if (!ok) message(failure);
    return ok;
  }
  bool Loaded() const { return m_bLoaded; }
  const RendoKey& Stored() const { return m_stored; }

  const std::vector<std::string>& SyosinryoItems() const { return m_syosinryo; }
  const std::vector<std::string>& Item1Entries() const { return m_item1; }
  const std::vector<std::string>& Item2Entries() const { return m_item2; }
  // The entry a stored name selects: the first that begins with it (letter
  // case aside), else "なし".
  static int SelectIndex(const std::vector<std::string>& entries, const std::string& stored);

  // The link switch and a browsed path go into the held settings at once.
  void SetLinked(bool linked) { m_held.IsLinked = linked ? 1 : 0; }
  void SetPath(const std::string& path) { m_held.sDBFilePath = path; }

  // What OK does.
  enum class Ok {
    kStay,     // a check failed (message given)
    kSent,     // stored on the server
    kFailed,   // the server refused (message given); closes
    kNotSent,  // nothing was loaded to change: closes, nothing stored
  };
  template <typename MessageFn>
  Ok OnOK(const RendoForm& form, MessageFn message) {
    std::string text;
    const Ok result = Apply(form, text);
    if (!text.empty()) message(text);
    return result;
  }

 private:
  bool LoadAll(std::string& failure);
  bool AddTemplateEntries(int kind, std::vector<std::string>& numbers, std::vector<std::string>& texts,
                          std::string& failure);
  Ok Apply(const RendoForm& form, std::string& message);

  IRendoSource& m_source;
  RendoKey& m_held;
  RendoKey m_stored;
  bool m_bLoaded = false;
  std::vector<std::string> m_syosinryo;
  std::vector<std::string> m_item1;
  std::vector<std::string> m_item2;
};
