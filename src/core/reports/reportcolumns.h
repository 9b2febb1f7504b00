#pragma once

#include <QString>

// The tables and columns the reports and the record export read, spelled as
// the tables spell them (the lists' and reports' own names for computed
// columns included), so that each is named once.
namespace korva::reports::records::table {
inline const QString complaints = QStringLiteral("Complaints");
inline const QString workOrders = QStringLiteral("WorkOrders");
} // namespace korva::reports::records::table

namespace korva::reports::records::column {
inline const QString complaintId = QStringLiteral("Complaint_ID");
inline const QString complaintDate = QStringLiteral("Complaint_Date");
inline const QString compDate = QStringLiteral("CompDate");
inline const QString inspectionDate = QStringLiteral("Inspection_Date");
inline const QString lastUpdated = QStringLiteral("LastUpdated");
inline const QString lastDate = QStringLiteral("LastDate");
inline const QString street = QStringLiteral("Street");
inline const QString addressNum = QStringLiteral("Address_Num");
inline const QString nmi = QStringLiteral("NMI");
inline const QString description = QStringLiteral("Description");
inline const QString contact = QStringLiteral("Contact");
inline const QString status = QStringLiteral("Status");
inline const QString woNumber = QStringLiteral("WO_Number");
inline const QString complaintNumber = QStringLiteral("ComplaintNumber");
inline const QString priority = QStringLiteral("Priority");
inline const QString crewCode = QStringLiteral("CrewCode");
inline const QString startDate = QStringLiteral("StartDate");
inline const QString sDate = QStringLiteral("sDate");
inline const QString completed = QStringLiteral("Completed");
inline const QString isComplete = QStringLiteral("IsComplete");
inline const QString dateClosed = QStringLiteral("Date_Closed");
inline const QString reinspectDate = QStringLiteral("ReinspectDate");
inline const QString isStormDamage = QStringLiteral("IsStormDamage");
inline const QString duration = QStringLiteral("Duration");
inline const QString numberStaff = QStringLiteral("NumberStaff");
inline const QString openSince = QStringLiteral("OpenSince");
} // namespace korva::reports::records::column
