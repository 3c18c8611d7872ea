#pragma once
#include <optional>
#include <string>
#include <QString>
#include <QWidget>

class CCommon;
struct t_edit_place;

// One editor inside a tab of the main window. An editor is a view over the
// current slot's image: it re-reads the image whenever the main window asks
// and never keeps a pointer into it across those calls.
class TEditorPage : public QWidget {
    Q_OBJECT
public:
    // `placeName` names the page in the undo history ("general settings"):
    // undoing a step made here brings the page forward. Empty: the page
    // finds its places itself (list editors override ShowRestored).
    TEditorPage(CCommon& common, QWidget* parent = nullptr, std::string placeName = {});

    // The current slot's image was replaced, or another slot selected.
    virtual void ReloadFromSlot() = 0;
    // Its tab became active (default: ReloadFromSlot()).
    virtual void ShowPage();
    // The decimal sign changed: redraw frequencies.
    virtual void DecimalSignChanged() {}

    // Runs once after the main window's start-up, from the event loop: the
    // contacts and repeaters editors load their local list files here.
    virtual void StartUpLoad() {}
    // The country filter remembered in the settings file (contacts editor
    // only; other pages have none).
    virtual std::optional<QString> CountryFilter() const { return std::nullopt; }
    virtual void SetCountryFilter(const QString& country) {}

    // An undo or redo changed the current slot's image: show it at once.
    // `place` is where the step was made (NoteEdit); an editor that owns it
    // selects those rows again and returns true, so the main window brings
    // its tab forward. Default: ReloadFromSlot(), and true when the step
    // was made on this page (its place name).
    virtual bool ShowRestored(const t_edit_place& place);
    // Shows `place` in the image as it is (a difference found by a
    // comparison): an editor that owns the list selects those rows and
    // returns true, so the main window brings its tab forward. Default: false.
    virtual bool ShowPlace(const t_edit_place& place) { return false; }

    // The editor's own Undo and Redo commands (pop-up menu items): the main
    // window carries them out when it listens, else the editor does it alone.
    void RequestUndo(bool redo);
    CCommon& Common() const { return common; }
    const std::string& PlaceName() const { return placeName; }

Q_SIGNALS:
    void UndoRequested();
    void RedoRequested();

protected:
    // Each time the page is shown its value controls are guarded against the
    // mouse wheel (GuardWheel).
    bool event(QEvent* event) override;

    // Deletes the page's widgets and helpers while the page is still whole: a
    // derived page calls it from its destructor when its children call back
    // into it (a focused field reports losing the focus as it goes).
    void DestroyContents();

    CCommon& common;

private:
    std::string placeName;
};

// The place of an edit made by `inside` (a widget, model or helper of a page
// with a place name): the page's name, no rows. Empty when there is none.
t_edit_place PagePlace(const QObject* inside);
