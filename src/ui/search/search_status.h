#pragma once

#include <QString>
#include <chrono>
#include <functional>
#include <string>
#include <string_view>

// The status line a search step writes its progress in (the main window's). `begin` takes the
// hint handler away and shows the text, `show` shows a text, `end` empties the line and gives
// the handler back; each repaints the line at once.
struct SearchStatusLine {
    std::function<void(const QString& text)> begin;
    std::function<void(const QString& text)> show;
    std::function<void()> end;
};

// The first `count` characters of `text` as the user typed it: a character outside the Basic
// Multilingual Plane counts as one and is never cut in two.
QString LeadingCharacters(const QString& text, int count);

// "Searching for "<text>" in <member>..." for each member file a step reaches, handed to `show`
// (the status line, which repaints at once). A synchronous repaint costs about 65 us, seconds
// over 100,000 files, so the line is shown for the first file, then at most once per
// kRepaintInterval, and by Finish() for the last file when its showing was skipped: the user
// sees the same thing. The interval is measured on `clock`, the steady clock unless a test
// steps its own.
class MemberProgressStatus {
public:
    static constexpr std::chrono::milliseconds kRepaintInterval{16};
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    using ShowText = std::function<void(const QString& text)>;

    MemberProgressStatus(const QString& findText, ShowText show,
                         Clock clock = std::chrono::steady_clock::now);

    void SearchingFile(std::string_view memberName);
    void Finish();

private:
    void Show(std::string_view memberName);

    QString quotedText_;
    ShowText show_;
    Clock clock_;
    std::string skipped_;  // the name whose repaint was skipped, while hasSkipped_
    bool hasSkipped_ = false;
    bool shownAny_ = false;
    std::chrono::steady_clock::time_point lastRepaint_;
};
