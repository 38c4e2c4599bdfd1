#pragma once
// Base fixture of the interface runtime's tests: a headless application
// object, and no keyboard state left behind.
#include "platform/ui/Application.h"
#include "platform/ui/Keyboard.h"

#include <QApplication>
#include <QString>
#include <ostream>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

// Readable QStrings in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

class UiTest : public ::testing::Test {
protected:
    // Before the fixture's members: forms need the application object.
    UiTest() { ui::testApp(); }
    void TearDown() override { ui::Keyboard::reset(); }
    static void processEvents() { QCoreApplication::processEvents(); }
};
