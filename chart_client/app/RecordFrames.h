// Stored records in windows of their own, as the summary and the postcard
// list open them: the window already showing the record comes forward with
// its edits kept; otherwise the record is fetched and a new window opens on
// it.
#pragma once

#include <functional>
#include <string>

class CDovraApp;
class CPerson;
class IMainWindow;

// A patient, by its "ID". False when nothing was opened (the fetch failed,
// told to the user, or no document).
bool OpenPersonalView(CDovraApp& app, IMainWindow& frame, int personId);
// A patient already fetched; the focus goes to the box labelled `label`
// when one is given.
void ShowPersonalFrame(CDovraApp& app, IMainWindow& frame, const CPerson& person,
                       const std::string& label = std::string());
// A first-visit chart, by its "ID", with its patient.
bool OpenInidovraView(CDovraApp& app, IMainWindow& frame, int chartId);
// Runs `open`, which opens a record window or brings one forward; when
// that window closes it gives the keyboard back to the control that had it
// before (the row or list it was opened from). Gives open's result.
bool OpenReturningFocus(const std::function<bool()>& open);
