// The administrator's template commands of the main menu: the managers of
// the patient, first-visit and return-visit chart templates and of the
// print templates.
#pragma once

class CDovraApp;
class QWidget;

bool IsTemplateCommand(unsigned id);
// Opens the command's manager; false for another command.
bool RunTemplateCommand(CDovraApp& app, QWidget* owner, unsigned id);
