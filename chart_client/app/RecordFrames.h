// Stored records in windows of their own, as the summary and the postcard
// list open them: the window already showing the record comes forward with
// its edits kept; otherwise the record is fetched and a new window opens on
// it.
#pragma once

#include <string>

class CDovraApp;
class CPerson;
class IMainWindow;
class QWidget;

// A patient, by its "ID". False when nothing was opened (the fetch failed,
// told to the user, or no document).
bool OpenPersonalView(CDovraApp& app, IMainWindow& frame, int personId);
// A patient already fetched; the focus goes to the box labelled `label`
// when one is given.
void ShowPersonalFrame(CDovraApp& app, IMainWindow& frame, const CPerson& person,
                       const std::string& label = std::string());
// A first-visit chart, by its "ID", with its patient.
bool OpenInidovraView(CDovraApp& app, IMainWindow& frame, int chartId);
// The record window that now has the keyboard gives it back to `control`,
// in another window, when it closes (the row or list it was opened from).
void ReturnFocusTo(QWidget* control);
