#pragma once
// The message of a drive that gave no answer in time, for a path on it:
// the listing of its root and a change asked of it tell the same.
#include <QString>

// "指定されたドライブ [E:\] の準備が出来ていません．", with the drive as
// the path's first three characters write it.
QString DriveNotReadyText(const QString& path);
