/*
 * Sorts a listed file into an action by the end of its name, and starts programs. DecideOpen only
 * fills in the description; RunProgram starts its path without looking at the kind.
 */
#include "app/main/logic/OpenDispatch.h"

#include "platform/core/ProgramPath.h"
#include "platform/core/ProgramStarter.h"

OpenAction DecideOpen(const QString& folderPrefix, const QString& name)
{
    OpenAction action;
    action.path = folderPrefix + name;
    action.workingFolder = core::withoutTrailingBackslash(folderPrefix);
    // A name shorter than three characters comes back whole, matches nothing and counts as a
    // document.
    const QString end = name.right(3).toLower();
    if (end == u"exe" || end == u"com" || end == u"bat")
        action.kind = OpenAction::RunProgram;
    else if (end == u"hlp")
        action.kind = OpenAction::ShowHelp;
    else if (end == u"tpf")
        action.kind = OpenAction::ProtectedFile;
    else if (end == u"lnk")
        action.kind = OpenAction::Shortcut;
    else
        action.kind = OpenAction::Document;
    return action;
}

int RunProgram(const OpenAction& action)
{
    return core::programStarter().start(action.path, {}, action.workingFolder, core::WindowNormalFocus);
}
