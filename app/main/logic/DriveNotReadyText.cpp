/*
 * Words the not-ready message; "E:\work\a.txt" is shown as "E:\".
 */
#include "app/main/logic/DriveNotReadyText.h"

QString DriveNotReadyText(const QString& path)
{
    return QStringLiteral("指定されたドライブ [") + path.left(3) + QStringLiteral("] の準備が出来ていません．");
}
