#pragma once
// The built-in help viewer: a window of its own that shows a help file.
//
// The program's help file is "\tavo.html" in the program folder, an HTML
// file in UTF-8 that ships with the program (the help button opens it).
// Any other help file the user opens from the file list is shown the same
// way when it is a text the viewer can show: HTML (by its markup) or plain
// text, in UTF-8. Help files in a format of another system (binary) are
// refused, so the caller reports that the help cannot be shown.
#include <QString>
#include <memory>

class QTextBrowser;

class HelpViewer {
public:
    HelpViewer();
    ~HelpViewer();
    HelpViewer(const HelpViewer&) = delete;
    HelpViewer& operator=(const HelpViewer&) = delete;

    // The program's own help file.
    static QString programHelpFile();

    // Shows a help file (a program path) in a normal window that does not
    // take the focus from the window the user is in. False, with the window
    // left as it was, when the file cannot be read or is no text.
    bool showFile(const QString& programPath);

    bool isShown() const;
    QString shownFile() const { return shownFile_; }
    QString windowTitle() const;
    // What the window shows, as plain text.
    QString plainText() const;
    void close();

private:
    std::unique_ptr<QTextBrowser> browser_;
    QString shownFile_;
};
