/*
 * A fixed-size tool dialog, kept above other windows, that offers each radio model in a combo box
 * whose item data is the model number. Choose resets the selection, places the dialog, runs it
 * modally and turns the result into a model number, or 0 when cancelled. Every later move is
 * followed by a deferred check that keeps the window on screen.
 */
#include "radio_model_form.h"
#include <algorithm>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include "codeplug/radio_model.h"
#include "window_placement.h"

TRadioModelForm::TRadioModelForm(QWidget* parent) : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("RadioModelForm"));
    setWindowTitle(QStringLiteral("Radio type"));
    setFixedSize(226, 150);

    auto* label = new QLabel(QStringLiteral("Select the radio type .. "), this);
    label->setObjectName(QStringLiteral("RadioModelLabel"));
    modelComboBox = new QComboBox(this);
    modelComboBox->setObjectName(QStringLiteral("RadioModelComboBox"));
    for (int model = MODEL_MD380; model <= MODEL_DM1701; ++model)
        modelComboBox->addItem(QString::fromStdString(ModelChooserItem(model)), model);
    modelComboBox->setCurrentIndex(0);
    // Widen the drop-down list to its widest item.
    const QFontMetrics metrics(modelComboBox->view()->font());
    int widest = 0;
    for (int i = 0; i < modelComboBox->count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(modelComboBox->itemText(i) + QLatin1Char(' ')));
    // More items than fit make the list scroll, so the scroll bar's width is added: a 150-pixel
    // widest item beside a 16-pixel bar needs 166 pixels.
    if (modelComboBox->count() > modelComboBox->maxVisibleItems())
        widest += style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    modelComboBox->view()->setMinimumWidth(widest);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(modelComboBox);
    layout->addStretch();
    layout->addLayout(buttons);
}

int TRadioModelForm::Choose(const QPoint& position) {
    // Each call starts from the first model, not from the previous answer.
    modelComboBox->setCurrentIndex(0);
    move(position);
    KeepWidgetOnScreen(this);
    if (exec() != QDialog::Accepted) return 0;
    const QVariant model = modelComboBox->currentData();
    // No current item gives invalid data, which is read as 0, the same as a cancel.
    return model.isValid() ? model.toInt() : 0;
}

void TRadioModelForm::moveEvent(QMoveEvent* event) {
    QDialog::moveEvent(event);
    // Deferred so that the screen check runs after this move event has been handled.
    QTimer::singleShot(0, this, [this] { KeepWidgetOnScreen(this); });
}
