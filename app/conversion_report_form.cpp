/*
 * Builds the dialog that shows a conversion report. ShowReport joins the report's lines, or the
 * everything-carried-over text when there are none, and keeps them with the summary appended as
 * the text that copying and saving use; the summary itself goes into the label above a read-only,
 * unwrapped view of the lines. Saving asks for a file name, remembers its folder, writes the text
 * through WriteFileSafely and reports a failure through the user interface.
 */
#include "conversion_report_form.h"
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include "codeplug/conversion/conversion_report.h"
#include "codeplug/io/safe_file.h"
#include "codeplug/user_interface.h"

TConversionReportForm::TConversionReportForm(CUserInterface& ui, QWidget* parent) : QDialog(parent), ui(ui) {
    setObjectName(QStringLiteral("ConversionReportForm"));
    setWindowTitle(QStringLiteral("Conversion report"));
    resize(kDefaultSize);

    summaryLabel = new QLabel(this);
    summaryLabel->setObjectName(QStringLiteral("ConversionSummaryLabel"));
    summaryLabel->setWordWrap(true);
    summaryLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    reportEdit = new QPlainTextEdit(this);
    reportEdit->setObjectName(QStringLiteral("ConversionReportEdit"));
    reportEdit->setReadOnly(true);
    reportEdit->setLineWrapMode(QPlainTextEdit::NoWrap);

    copyButton = new QPushButton(QStringLiteral("&Copy"), this);
    copyButton->setObjectName(QStringLiteral("CopyReportButton"));
    copyButton->setToolTip(QStringLiteral("Copy the report to the clipboard"));
    saveButton = new QPushButton(QStringLiteral("&Save As .."), this);
    saveButton->setObjectName(QStringLiteral("SaveReportButton"));
    saveButton->setToolTip(QStringLiteral("Save the report as a text file"));
    closeButton = new QPushButton(QStringLiteral("Close"), this);
    closeButton->setObjectName(QStringLiteral("CloseReportButton"));
    connect(copyButton, &QPushButton::clicked, this, &TConversionReportForm::CopyReport);
    connect(saveButton, &QPushButton::clicked, this, &TConversionReportForm::SaveReport);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(copyButton);
    buttons->addWidget(saveButton);
    buttons->addStretch();
    buttons->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summaryLabel);
    layout->addWidget(reportEdit, 1);
    layout->addLayout(buttons);
}

void TConversionReportForm::ShowReport(const ConversionReport& report) {
    QString lines;
    for (const std::string& line : report.Lines()) lines += QString::fromStdString(line) + QLatin1Char('\n');
    // A report with no lines still shows and saves a sentence instead of an empty view.
    if (lines.isEmpty()) lines = QString::fromLatin1(kEverythingCarriedOver) + QLatin1Char('\n');
    const QString summary = QString::fromStdString(report.Summary());
    // The stored text ends with the summary, while the edit box shows only the lines because the
    // summary is already in the label.
    text = lines + summary + QLatin1Char('\n');
    summaryLabel->setText(summary);
    reportEdit->setPlainText(lines);
    // Shown without blocking; a later call replaces the contents of the same window.
    show();
    raise();
    activateWindow();
}

void TConversionReportForm::CopyReport() { QGuiApplication::clipboard()->setText(text); }

void TConversionReportForm::SaveReport() {
    QFileDialog dialog(this, QStringLiteral("Save the report as"));
    dialog.setObjectName(QStringLiteral("SaveReportDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({QStringLiteral("*.txt (*.txt)"), QStringLiteral("*.* (*)")});
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    // An empty folder leaves the dialog's own starting directory.
    if (!folder.isEmpty()) dialog.setDirectory(folder);
    // Cancelling, or accepting without a file, writes nothing.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString name = dialog.selectedFiles().first();
    // The folder follows the chosen file even when the write below fails.
    folder = QFileInfo(name).absolutePath();
    std::string error;
    // The file name is passed in the local 8-bit encoding and the text as UTF-8; the error detail
    // is appended only when the writer gave one.
    if (WriteFileSafely(QFile::encodeName(name).toStdString(), text.toStdString(), &error) != kWriteOk)
        ui.ShowMessage("Could not write the report to " + name.toStdString() + (error.empty() ? "" : ": " + error),
                       MsgIcon::Error);
}
