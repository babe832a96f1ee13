#pragma once
// File handling of the drawing window: the drawing's file name, new, open, save, save as, the
// recent files, block import, exports, printing, and the Save / Discard / Cancel question before
// unsaved work would be lost. Every question goes through TDrawPrompts, which tests answer.

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <functional>

class TDrawWindow;

enum class TUnsavedAnswer { Save, Discard, Cancel };

// The questions the window asks a person. The defaults open Qt's dialogs.
struct TDrawPrompts {
    std::function<TUnsavedAnswer(const QString& name)> AskUnsaved;
    // A file to read or to write; empty when cancelled.
    std::function<QString(const QString& caption, const QString& filter)> OpenFileName;
    std::function<QString(const QString& caption, const QString& filter)> SaveFileName;
    std::function<void(const QString& message)> ShowError;
    // A library entry to insert (Insert > Shape from Library); empty when cancelled.
    std::function<QString()> ChooseLibraryShape;
    // A colour, a font, a line of text; an invalid colour, accepted false or an empty text when
    // cancelled.
    std::function<QColor(const QColor& current, const QString& caption)> ChooseColor;
    std::function<QFont(const QFont& current, bool& accepted)> ChooseFont;
    std::function<QString(const QString& caption, const QString& label, const QString& text)>
        AskText;
};

// Default prompts with Qt's dialogs over the window.
TDrawPrompts DefaultPrompts(TDrawWindow& window);

class TDrawFile {
public:
    explicit TDrawFile(TDrawWindow& window);

    // The drawing's file; empty for a drawing never saved.
    QString FileName() const { return FFileName; }
    // The name the title shows.
    QString DisplayName() const;

    // Each returns false when nothing was done (cancelled, refused or failed; a failure is shown).
    bool New();
    bool Open();
    bool OpenFile(const QString& fileName);
    bool Save();
    bool SaveAs();
    bool SaveToFile(const QString& fileName);
    bool ImportBlock();
    // Before the drawing is replaced or the window closes: true when the work may go (saved,
    // discarded, or nothing to lose), false when the person cancelled.
    bool MaybeSave();

    // Exports through the component; the format follows the kind: "png" (PNG or BMP by the
    // file's suffix), "jpeg", "emf", "dxf".
    bool Export(const QString& kind);
    bool ExportTo(const QString& kind, const QString& fileName);
    void Print();
    void PrintPreview();

    QStringList RecentFiles() const;
    void RebuildRecentMenu();

private:
    void AddRecent(const QString& fileName);
    TDrawWindow& FWindow;
    QString FFileName;
    // The document as the window made it at start, which New brings back.
    QByteArray FBlank;
};
