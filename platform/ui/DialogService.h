#pragma once
// The one service through which the program asks the user anything: message
// boxes, input boxes, the open, save and colour dialogs, and modal windows.
// Engines depend on this header only; it pulls in no widgets. The running
// program installs QtDialogService; tests install a scripted answerer.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace ui {

// Message box style bits (buttons + icon + default button), as the windows pass them.
enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
    vbSystemModal = 4096,
};
inline constexpr int vbButtonsMask = 0x7;
inline constexpr int vbIconMask = 0x70;
inline constexpr int vbDefaultButtonMask = 0x300;

// Message box results.
enum MsgBoxResult : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

// Open and save dialogs speak program paths ("C:\dir\name").
struct FileDialogRequest {
    QString title;
    QString filter;          // "実行可能ファイル|*.exe;*.com|すべて|*.*"
    int filterIndex = 1;
    QString initialFolder;   // program path; empty for the current folder
    QString fileName;        // proposed name
    // Save dialog: appended to a typed name without an extension ("1"
    // gives "NAME.1"); empty for none.
    QString defaultExtension;
    // Save dialog: ask before an existing file is chosen.
    bool overwritePrompt = true;
    QStringList places;      // program paths the dialog offers as places (the drive roots)
};

// A window that can be shown modally; Form implements it.
class ModalWindow {
public:
    virtual ~ModalWindow() = default;
    virtual QString modalName() const = 0;   // the window's name, e.g. "CpMvMsgForm"
    virtual void runModalLoop() = 0;         // shows it and returns once it is hidden or unloaded
    virtual bool isShown() const = 0;
    virtual void endModal() = 0;             // hides it
    // Shows it without a loop of its own: a scripted answerer's stand-in for
    // the modal show, after which the script acts on the window.
    virtual void present() = 0;
};

class DialogService {
public:
    virtual ~DialogService() = default;
    // title is already resolved (the program title when the caller named none).
    virtual int msgBox(const QString& prompt, int style, const QString& title) = 0;
    // A null QString when the user cancelled, else the text (possibly empty).
    virtual QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) = 0;
    // Open and save: nullopt when the user cancelled; an empty text when
    // the chosen file lies on no mapped drive, so that no program path
    // names it.
    virtual std::optional<QString> openFile(const FileDialogRequest& request) = 0;
    virtual std::optional<QString> saveFile(const FileDialogRequest& request) = 0;
    // Colours are Windows colour values (0x00BBGGRR).
    virtual std::optional<uint32_t> chooseColor(uint32_t initial) = 0;
    virtual void runModal(ModalWindow& window) = 0;
    // DoEvents: let pending window events run.
    virtual void yield() = 0;
    // Whether a long loop lets events run now, msSinceLastYield after it
    // last did. The program: every 50 ms (a yield, and the progress label
    // with it, costs more than deleting a small file); a scripted answerer
    // decides by count, so that tests see each step.
    virtual bool yieldDue(int64_t msSinceLastYield) { return msSinceLastYield >= 50; }
};

// The service of a program or timing run that answers message boxes and
// declines the rest: the input box and the open, save and colour dialogs
// come back cancelled, a modal window is not shown and no events run,
// unless a subclass answers them too.
class DecliningDialogService : public DialogService {
public:
    QString inputBox(const QString&, const QString&, const QString&) override { return QString(); }
    std::optional<QString> openFile(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<QString> saveFile(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<uint32_t> chooseColor(uint32_t) override { return std::nullopt; }
    void runModal(ModalWindow&) override {}
    void yield() override {}
};

// The installed service; throws std::logic_error when none is installed.
DialogService& dialogs();
bool hasDialogService();
// Installs a service (not owned) and returns the one it replaces.
DialogService* setDialogService(DialogService* service);

// The title of message and input boxes that name none.
QString programTitle();
void setProgramTitle(const QString& title);

// The windows' own spelling. A null title means the program title.
int MsgBox(const QString& prompt, int style = vbOKOnly, const QString& title = QString());
QString InputBox(const QString& prompt, const QString& title = QString(), const QString& defaultText = QString());
void DoEvents();
// The installed service's yieldDue; false without a service.
bool yieldDue(int64_t msSinceLastYield);

// Splits a style into its parts.
inline int msgBoxButtons(int style) { return style & vbButtonsMask; }
inline int msgBoxIcon(int style) { return style & vbIconMask; }

// Readable names for logs and failure messages: "OKCancel", "Question".
QString msgBoxButtonsName(int style);
QString msgBoxIconName(int style);
QString msgBoxResultName(int result);

}  // namespace ui
