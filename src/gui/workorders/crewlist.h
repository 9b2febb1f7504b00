#pragma once

#include "data/database.h"
#include "ui/form.h"
#include "workorders/crewstore.h"

#include <memory>
#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace korva::data {
class RecordSource;
}
namespace korva::ui {
class BoundControls;
class DataGrid;
} // namespace korva::ui

namespace korva {

// "Crew Codes": the crews and contractors work orders are assigned to. The
// list panel finds, adds, edits and deletes crews; the edit panel enters one.
// Opened from the main menu, which it shows again when it closes.
class CrewList : public ui::Form
{
    Q_OBJECT
public:
    CrewList();
    ~CrewList() override;

    // The crew the edit panel shows (the new one while adding).
    data::RecordSource *dataCrews() const { return m_crew.get(); }

protected:
    void onLoad() override;
    void onActivate() override;
    void onUnload() override;

private:
    void buildListPanel();
    void buildEditPanel();
    void layOutPanels();
    void installKeyFilters();
    void connectControls();

    // Runs the list's query again; false (after saying so) when it failed.
    bool refreshList();
    void enableRowButtons();
    void showList();
    bool selectCode(qint64 code);
    std::optional<qint64> currentCode() const;
    bool openCurrent();
    // The typed crew number as a whole number; nothing (after saying why)
    // when the box is empty or holds something else.
    std::optional<qint64> typedCode();
    // The data-error question: true when the clerk wants to try again.
    bool tryAgain(const QString &error);
    void onFindClicked();
    void onAddClicked();
    void onEditClicked();
    void onSaveClicked();
    void onCancelClicked();
    void onDeleteClicked();

    QGroupBox *m_listFrame;   // the list panel
    ui::DataGrid *m_crewGrid; // dataCrews' rows
    QPushButton *m_addButton;
    QPushButton *m_editButton;
    QPushButton *m_deleteButton;
    QPushButton *m_exitButton;
    QGroupBox *m_findFrame; // "Find "
    QLineEdit *m_findBox;
    QPushButton *m_findButton;

    QGroupBox *m_editFrame; // the edit panel: "Adding a Crew" or "Editing a Crew"
    QLabel *m_codeCaption;
    QLineEdit *m_codeBox;
    QLabel *m_descriptionCaption;
    QLineEdit *m_descriptionBox;
    QPushButton *m_saveButton;
    QPushButton *m_cancelButton;

    // True while a new crew is entered, False while one is edited.
    bool m_addingCrew = false;

    data::Database m_korva;
    workorders::CrewStore m_store{m_korva};
    std::unique_ptr<data::RecordSource> m_crew;
    std::unique_ptr<ui::BoundControls> m_bound;
    bool m_remembers = false;
};

} // namespace korva
