#pragma once

#include <QString>

// The two blank forms of the main menu, for the field and the front desk:
// a complaint intake form with every field of the complaint editor, and a
// work-order form with every field of the printed work order, left empty.
// They are laid out on the document surface and written beside the program
// (by the build and by "korva-admin blank-forms").
namespace korva::reports {

class Document;

inline const QString kBlankComplaintFormFile = QStringLiteral("Blank_Complaint_Form.pdf");
inline const QString kBlankWorkOrderFormFile = QStringLiteral("Blank_WorkOrder_Form.pdf");

// One page each; the document is complete afterwards.
void layoutBlankComplaintForm(Document &document);
void layoutBlankWorkOrderForm(Document &document);

// Writes both files into a folder (each whole or not at all). False with a
// reason naming the file when one cannot be written.
bool writeBlankForms(const QString &folder, QString *error = nullptr);

} // namespace korva::reports
