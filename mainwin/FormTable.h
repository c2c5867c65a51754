#pragma once
// The program's forms, created once at start in this order and living until
// the end. The main window comes first, so its creation runs before any other
// form exists. A row without a creator is a form whose class is not part of
// the program yet; it is skipped.

#include <string>
#include <vector>

class QWidget;

namespace velquor {

class TMainForm;

struct FormRow {
    const char* object;     // the form variable, e.g. "MainForm"
    const char* className;  // e.g. "TMainForm"
    // Creates the form (parented to the main window where it has one) and sets its form variable.
    QWidget* (*create)(TMainForm* main);
};

const std::vector<FormRow>& FormCreationTable();

// Creates every form of the table in order; returns the main window.
TMainForm* CreateForms();

// Destroys the forms in the reverse order and clears their form variables.
void DestroyForms();

}  // namespace velquor
