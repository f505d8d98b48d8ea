// A program without a display (the offscreen platform) has nobody to answer
// its message boxes and dialogs: they are answered at once with the answer
// that changes nothing, and their text goes to standard error and the trace.
#pragma once

#include <string>

class CZvMessageBoxService;

// Answers set before (by a test) stay. traceName: the class name the trace
// lines start with.
void AnswerUnseenBoxes(CZvMessageBoxService& boxes, const std::string& productName, const std::string& traceName);
