#pragma once
// The content test of the search: the support library's word search,
// given up between two reads once the search raises the stop.
#include "app/tools/search/SearchWorkers.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

int32_t libraryWordCheck(const QString& path, const QByteArray& word, int32_t ignoreCase, const StopFlag& stop);
