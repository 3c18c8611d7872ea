#pragma once
#include <QDialog>
#include <QString>

class CUserInterface;
class QLabel;
class QPlainTextEdit;
class QPushButton;
struct ConversionReport;

// Shows what a conversion to another model left out or changed, one line per
// item with the summary last, and copies it to the clipboard or saves it as
// a text file. An empty report says that everything was carried over.
class TConversionReportForm : public QDialog {
    Q_OBJECT
public:
    TConversionReportForm(CUserInterface& ui, QWidget* parent = nullptr);
    static constexpr QSize kDefaultSize{760, 460};

    // Shows the report (the window stays open beside the main window).
    void ShowReport(const ConversionReport& report);
    // The report as text: its lines, then the summary.
    const QString& ReportText() const { return text; }

    void CopyReport();
    void SaveReport();

    // The folder the save dialog starts in; it follows the last file saved.
    QString folder;

private:
    CUserInterface& ui;
    QString text;
    QLabel* summaryLabel;
    QPlainTextEdit* reportEdit;
    QPushButton* copyButton;
    QPushButton* saveButton;
    QPushButton* closeButton;
};

// What an empty report says.
inline constexpr const char* kEverythingCarriedOver = "Everything was carried over.";
