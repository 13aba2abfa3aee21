#pragma once

// What the search tests share: the program started on the search fixture collection, the two
// dialogs driven as the user drives them.

#include <QCheckBox>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <optional>
#include <ostream>

#include "tests/ui/support/ui_test_support.h"
#include "ui/navigation/catalogue_list.h"
#include "ui/search/find_dialog.h"

namespace tarnwick_test {

// While it lives, records the status line's text each time the status line is painted: what
// the user saw during a step that lets no other event through.
class RecordStatusPaints : public QObject {
public:
    explicit RecordStatusPaints(QStringList* painted) : painted_(painted) {
        MainForm->StatusBar->installEventFilter(this);
    }
    ~RecordStatusPaints() override {
        if (MainForm) MainForm->StatusBar->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) *painted_ << MainForm->StatusBar->currentMessage();
        return QObject::eventFilter(watched, event);
    }

private:
    QStringList* painted_;
};

// The Files lines of tests/data/ui/search/search.ndx.
enum SearchFilesLine { kQsort = 0, kHeap = 1, kMerge = 2, kList = 3, kBsearch = 4, kHash = 5 };

// The selected line of the Files, Groups and Sections lists.
struct Selection {
    int file;
    int group;
    int section;
    bool operator==(const Selection&) const = default;
};
inline void PrintTo(const Selection& s, std::ostream* out) {
    *out << "{file " << s.file << ", group " << s.group << ", section " << s.section << '}';
}
inline Selection Selected() {
    return {FilesForm->FileList->itemIndex(), GroupsForm->GroupList->itemIndex(),
            SectionsForm->SectionList->itemIndex()};
}

class SearchTest : public ProgramTest {
protected:
    // The index as the default one, and its member files as given unless a test changes them:
    // MERGE.C empty, LIST.C beginning with a NUL, BSEARCH.C missing.
    void SetUp() override {
        ProgramTest::SetUp();
        collection_.add(QStringLiteral("ui/search/search.ndx"), QStringLiteral("Pellicor.ndx"));
        for (const char* name : {"QSORT.C", "HEAP.C", "HASH.C"})
            collection_.add(QStringLiteral("ui/search/") + name, QString::fromLatin1(name));
        collection_.write(QStringLiteral("MERGE.C"), QByteArray());
        collection_.write(QStringLiteral("LIST.C"), QByteArray("\0needle\n", 8));
        boxes.emplace();
    }

    // Gives `dialog` the text and options as the user types and ticks them.
    static void Enter(FindDialog* dialog, const QString& text, bool matchCase = false,
                      bool wholeWord = false) {
        dialog->FindText->setText(text);
        dialog->MatchCase->setChecked(matchCase);
        dialog->WholeWord->setChecked(wholeWord);
    }
    // One press of Find Next.
    static void Press(FindDialog* dialog) {
        ASSERT_TRUE(dialog->FindNext->isEnabled());
        dialog->FindNext->click();
        QApplication::processEvents();
    }

    // Answers every modal box with its default button and records it. Made once the
    // application exists: its timer needs the application's thread.
    std::optional<ModalAnswerer> boxes;
};

}  // namespace tarnwick_test
