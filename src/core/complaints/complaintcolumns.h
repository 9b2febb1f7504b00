#pragma once

#include <QString>

// The names of the Complaints table and its columns, written once: the store,
// the query builders, the windows and the reports name them only through these,
// so that a renamed column fails to compile wherever it is used.
namespace korva::complaints {

inline const QString table = QStringLiteral("Complaints");

namespace column {
inline const QString id = QStringLiteral("Complaint_ID");
inline const QString complaintDate = QStringLiteral("Complaint_Date");
inline const QString street = QStringLiteral("Street");
inline const QString addressNum = QStringLiteral("Address_Num");
inline const QString nmi = QStringLiteral("NMI"); // the nearest major intersection
inline const QString description = QStringLiteral("Description");
inline const QString contact = QStringLiteral("Contact");
inline const QString status = QStringLiteral("Status"); // a code as text, '0' to '5'
inline const QString inspectionDate = QStringLiteral("Inspection_Date");
inline const QString note = QStringLiteral("Complaint_Note"); // RTF
inline const QString localId = QStringLiteral("Local_ID");
inline const QString lastUpdated = QStringLiteral("LastUpdated");

// What the search's and the report's rows call the columns they compute.
inline const QString listedDate = QStringLiteral("CompDate"); // Complaint_Date
inline const QString lastDate = QStringLiteral("LastDate");   // LastUpdated, in the report
inline const QString openSince = QStringLiteral("OpenSince"); // Complaint_Date while open
} // namespace column

} // namespace korva::complaints
