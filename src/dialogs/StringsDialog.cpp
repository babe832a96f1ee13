/*
 * Builds the String List Editor with fixed pixel geometry, wires its memo and buttons, and offers
 * ShowStringListEditor as the one-call way to edit a QStringList modally. Text goes in through
 * SetStrings, which joins the lines with newlines, and comes out through GetStrings, which splits
 * the memo with TStringList. Each edit of the memo counts the lines again through GetStrings and
 * resizes the counter label. OK accepts and Cancel rejects, and only an accepted dialog writes
 * back to the caller's list.
 */
#include "dialogs/StringsDialog.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include "platform/Services.h"
#include "platform/StringList.h"

namespace vevav {

TfrmStrings::TfrmStrings(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("String List Editor"));
    setModal(true);
    setFixedSize(413, 261);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPixelSize(11);
    setFont(f);

    lblCount = new QLabel(QStringLiteral("0 lines"), this);
    lblCount->setObjectName(QStringLiteral("lblCount"));
    lblCount->setGeometry(8, 4, 30, 13);
    // The label grows with its text ("12345 lines") instead of cutting it off.
    lblCount->setMinimumWidth(30);
    lblCount->adjustSize();
    lblCount->move(8, 4);

    redStrings = new QPlainTextEdit(this);
    redStrings->setObjectName(QStringLiteral("redStrings"));
    redStrings->setGeometry(8, 24, 393, 193);
    connect(redStrings, &QPlainTextEdit::textChanged, this, &TfrmStrings::redStringsChange);

    btnClear = new QPushButton(QStringLiteral("&Clear"), this);
    btnClear->setObjectName(QStringLiteral("btnClear"));
    btnClear->setGeometry(160, 228, 77, 25);
    btnClear->setAutoDefault(false);
    connect(btnClear, &QPushButton::clicked, this, &TfrmStrings::btnClearClick);

    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setGeometry(244, 228, 77, 25);
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);

    // Escape rejects the dialog as Cancel does.
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(328, 228, 77, 25);
    btnCancel->setAutoDefault(false);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Without a parent the dialog is centred on the primary screen's available area; with a
    // parent, Qt places it.
    if (!parent) {
        if (QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    }
}

void TfrmStrings::SetStrings(const QStringList& lines)
{
    // Setting the text emits textChanged, so the counter is updated here as well.
    redStrings->setPlainText(lines.join(QLatin1Char('\n')));
}

QStringList TfrmStrings::GetStrings() const
{
    TStringList list;
    list.SetText(redStrings->toPlainText());
    return list.List();
}

void TfrmStrings::redStringsChange()
{
    // Counting through GetStrings keeps the label in step with the list that OK hands back.
    const qsizetype n = GetStrings().size();
    lblCount->setText(QStringLiteral("%1 line%2").arg(n).arg(n == 1 ? "" : "s"));
    lblCount->adjustSize();
}

void TfrmStrings::btnClearClick()
{
    // Clearing also emits textChanged, so the counter follows.
    redStrings->clear();
}

bool ShowStringListEditor(QWidget* parent, QStringList& lines, const QString& caption)
{
    // A new dialog for each use, gone when it closes.
    TfrmStrings dialog(parent);
    if (!caption.isEmpty())
        dialog.setWindowTitle(caption);
    dialog.SetStrings(lines);
    // On Cancel or Escape the caller's lines are left as they were.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    lines = dialog.GetStrings();
    return true;
}

} // namespace vevav
