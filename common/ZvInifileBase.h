// The settings files of the suite: one ini file per settings object, living
// in the user's documents folder under "Orlo" and the product's folder. The
// objects cache nothing: every getter reads the file, every setter writes it.
#pragma once

#include <string>
#include <vector>

// Documents folder + "/Orlo/" + name; nothing is created.
std::string GetUserFolderPath(const std::string& name);

class CZvInifileBase {
 public:
  CZvInifileBase() = default;
  // Takes the full path as it stands without touching the disk.
  explicit CZvInifileBase(std::string path) : m_strFilePath(std::move(path)) {}
  virtual ~CZvInifileBase();

  // The file becomes <documents>/Orlo/<subFolder>/<fileName>; the two folders
  // are created when missing and the template is copied there when no file
  // exists yet. A template path without "/" names a file in the program's
  // shipped data folder; an empty one means no template. False (path left
  // as it was) when a folder can neither be found nor created.
  virtual bool SetFile(const std::string& subFolder, const std::string& fileName, const std::string& templatePath);
  virtual bool SetFilePath(const std::string& path);
  // The value read through a 260-byte buffer (at most 259 code page 932
  // bytes), or the default.
  virtual std::string GetString(const std::string& section, const std::string& key, const std::string& def);
  virtual void WriteString(const std::string& section, const std::string& key, const std::string& value);
  // Whether GetString gives a value written with WriteString back as it
  // was: one line (no control character), no blank at either end, not
  // wholly in quotes, at most 259 code page 932 bytes.
  static bool ReadsBack(const std::string& value);
  // A comma-separated value as integers; an empty value gives one 0.
  virtual void GetIntList(const std::string& section, const std::string& key, std::vector<int>& list);
  // prefix1, prefix2, ... up to the first key that is missing or empty.
  virtual bool GetStringList(const std::string& section, const std::string& prefix, std::vector<std::string>& list);
  virtual void WriteIntList(const std::string& section, const std::string& key, const std::vector<int>& list);
  // Replaces the whole section by prefix1 .. prefixN, N at most GetMaxHistorys().
  virtual bool WriteStringList(const std::string& section, const std::string& prefix,
                               const std::vector<std::string>& list);
  // Colours are COLORREF values (0x00BBGGRR) stored as "%06X".
  virtual int GetFontColor();
  virtual void SetFontColor(int color);
  virtual int GetBackColor();
  virtual void SetBackColor(int color);
  virtual void GetSaveFolders(std::vector<std::string>& list);
  virtual void SetSaveFolders(const std::vector<std::string>& list);
  virtual void GetBackupFolders(std::vector<std::string>& list);
  virtual void SetBackupFolders(const std::vector<std::string>& list);
  virtual void GetRestoreFolders(std::vector<std::string>& list);
  virtual void SetRestoreFolders(const std::vector<std::string>& list);
  // Setup/MaxHistorys, default 30; anything not above 0 counts as 1.
  virtual int GetMaxHistorys();
  virtual int GetFontSize();
  virtual void SetFontSize(int size);
  virtual std::string GetFilePath();

  int GetPaperOrientation();
  int GetPaperSize();
  std::string GetPrinterName();
  void SetPaperOrientation(int orientation);
  void SetPaperSize(int size);
  void SetPrinterName(const std::string& name);

 protected:
  std::string m_strFilePath;
};
