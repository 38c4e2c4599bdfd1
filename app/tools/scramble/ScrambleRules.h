#pragma once
// The rules beneath the encryption handlers: which dragged item may be
// protected or restored, which way, and the names, texts and messages.
// Protected files are scrambled, not encrypted: the header holds all it
// takes to undo them.
#include "app/state/DragRecord.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <string_view>

namespace scramble {

// Bytes read from the start of a file to judge it.
inline constexpr int HeaderBytes = 50;
// The largest plain file the size field can hold.
inline constexpr int64_t MaxPlainBytes = 999999999;
// The password window's hand-over text for its once mode.
inline const QString DecodeMarker = QStringLiteral("*decode*");

// The one row a drag (or the file list's selection) offers: a file row of
// the main window's file list. Anything else (a folder row, a tree folder,
// rows of the search or trash window, nothing) is not one.
std::optional<DraggedRow> fileRowOf(const DragRecord& record);

enum class Direction {
    Protect,     // no magic, the name does not end in "TPF"
    Restore,     // magic and a name ending in "TPF"
    Mismatch,    // one without the other: renamed or altered
};
// firstBytes: what the file's start held; fewer than HeaderBytes count as
// all zero. The name's end is compared byte for byte ("tpf" is no "TPF").
Direction decideDirection(std::string_view firstBytes, const QString& name);

// The protected file's name: the name up to and including its first dot,
// then "TPF" (report.txt -> report.TPF, a.b.txt -> a.TPF). Empty for a name
// without a dot, which is refused: it could never be restored, and every
// such file of a folder would share the one name "TPF".
QString protectedName(const QString& name);
// The text after the name's first dot.
QString extensionText(const QString& name);
// The attribute word and the length as the library takes them: a blank,
// then the decimal number.
QString attributeText(uint32_t attributes);
QString sizeText(int64_t bytes);

// The six-line question before protecting.
QString protectQuestion(const QString& sourcePath, const QString& targetPath, const QString& extension,
                        const QString& attributes, const QString& size);
// The question before the library replaces an existing file.
QString replaceQuestion(const QString& path);

// Messages of the handler.
extern const QString OnlyFilesMessage;
extern const QString LoadFailedMessage;
extern const QString MismatchMessage;
extern const QString NoExtensionMessage;
extern const QString TooLargeMessage;
extern const QString PasswordRuleMessage;
extern const QString DeleteFailedMessage;

// A message box: its text, style and title (empty: the program's title).
struct Message {
    QString text;
    int style = 0;
    QString title;
};
// What each library result tells the user; every result says something.
Message protectResultMessage(int32_t result, const QString& sourcePath, const QString& targetPath);
Message restoreResultMessage(int32_t result);

// The password the window hands back: its first 8 characters. Whether
// those fit the library's 9 bytes (UTF-8).
QString keptPassword(const QString& typed);
bool passwordFits(const QString& kept);

}  // namespace scramble
