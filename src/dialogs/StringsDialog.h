#pragma once
// The String List Editor: a small fixed-size modal dialog in which a person types the lines of a
// text block. A counter above the memo shows how many lines it holds; Clear empties the memo, OK
// and Cancel close the dialog with their result.

#include <QDialog>
#include <QStringList>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace vevav {

class TfrmStrings : public QDialog {
    Q_OBJECT

public:
    explicit TfrmStrings(QWidget* parent = nullptr);

    // Fills the memo with the lines (the counter follows).
    void SetStrings(const QStringList& lines);
    // The memo's lines; a line break at the very end starts no further line.
    QStringList GetStrings() const;

    QLabel* lblCount = nullptr;
    QPlainTextEdit* redStrings = nullptr;
    QPushButton* btnClear = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

private slots:
    void redStringsChange();
    void btnClearClick();
};

} // namespace vevav
